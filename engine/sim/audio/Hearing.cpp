/*
 * Works out a sound's gain and pan for a listener from its placement, with no state kept.
 */
#include "audio/Hearing.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kNearDistance = 1.0f;  // metres within which a logarithmic source is at full level

float rolloff(const AudioPlacement& where, float distance) {
  const float reach = std::max(where.maxDistance, 0.01f);
  if (!where.logarithmic) return math::clamp01(1.0f - distance / reach);
  // At a max distance of 10, a distance of 4 gives 0.25 and 50 gives 0.1. The lower bound avoids
  // dividing by 0.
  return kNearDistance / std::clamp(distance, kNearDistance, std::max(reach, kNearDistance));
}
}  // namespace

Heard hear(const AudioPlacement& where, Vec3 ear, Vec3 earRight) {
  Heard heard;
  const float blend = math::clamp01(where.spatialBlend);
  if (blend <= 0.0f) return heard;
  const Vec3 offset = where.position - ear;
  const float distance = math::magnitude(offset);
  heard.gain = math::lerp(1.0f, rolloff(where, distance), blend);
  // Too close, the direction means nothing, so the pan stays central. earRight must be of unit
  // length to keep it within -1..1.
  if (distance > 0.01f) heard.pan = blend * math::dot(offset / distance, earRight);
  return heard;
}

}  // namespace engine
