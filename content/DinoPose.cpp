#include "content/DinoPose.h"

#include <cctype>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "core/TextMatch.h"

namespace content {

using engine::containsIgnoringCase;
using engine::Mat4;
using engine::Vec3;
namespace math = engine::math;

namespace {
constexpr float kTau = 6.28318530718f;

std::uint32_t hashName(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    if (c >= '0' && c <= '9') continue;  // "Dino1" and "Dino2" are the same kind
    h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  }
  return h;
}

Mat4 part(Vec3 at, Vec3 size, float pitchDegrees = 0.0f, Vec3 pivot = {0.0f, 0.0f, 0.0f}) {
  // Turns about the pivot (in part-local offset from `at`), then scales the unit shape.
  Mat4 m = glm::translate(Mat4(1.0f), at + pivot);
  m = glm::rotate(m, glm::radians(pitchDegrees), Vec3{1.0f, 0.0f, 0.0f});
  m = glm::translate(m, -pivot);
  return glm::scale(m, size);
}

// A leg hangs from its hip: the unit box is moved so that its top sits at the hip before turning.
Mat4 leg(Vec3 hip, Vec3 size, float swingDegrees) {
  Mat4 m = glm::translate(Mat4(1.0f), hip);
  m = glm::rotate(m, glm::radians(swingDegrees), Vec3{1.0f, 0.0f, 0.0f});
  m = glm::translate(m, Vec3{0.0f, -size.y * 0.5f, 0.0f});
  return glm::scale(m, size);
}

void add(DinoPose& pose, PartShape shape, const Mat4& placement, Vec3 colour) {
  if (pose.count < DinoPose::kMaxParts) pose.parts[pose.count++] = {shape, placement, colour};
}
}  // namespace

DinoKind dinoKindFromName(std::string_view name) {
  DinoKind kind;
  if (containsIgnoringCase(name, "raptor")) {
    kind = {DinoPlan::Raptor, {0.55f, 0.38f, 0.22f}, {0.8f, 0.7f, 0.55f}, 2.6f};
  } else if (containsIgnoringCase(name, "rex") || containsIgnoringCase(name, "allo") ||
             containsIgnoringCase(name, "spino")) {
    kind = {DinoPlan::BigBiped, {0.36f, 0.42f, 0.26f}, {0.68f, 0.64f, 0.48f}, 9.0f};
  } else if (containsIgnoringCase(name, "tri") || containsIgnoringCase(name, "stego") ||
             containsIgnoringCase(name, "ankylo") || containsIgnoringCase(name, "horn")) {
    kind = {DinoPlan::Horned, {0.52f, 0.45f, 0.36f}, {0.72f, 0.66f, 0.55f}, 6.5f};
  } else if (containsIgnoringCase(name, "bronto") || containsIgnoringCase(name, "diplo") ||
             containsIgnoringCase(name, "brachio") || containsIgnoringCase(name, "neck")) {
    kind = {DinoPlan::LongNeck, {0.42f, 0.47f, 0.5f}, {0.66f, 0.66f, 0.62f}, 14.0f};
  } else {
    std::uint32_t h = hashName(name);
    static constexpr DinoKind kPicks[] = {
        {DinoPlan::BigBiped, {0.36f, 0.42f, 0.26f}, {0.68f, 0.64f, 0.48f}, 7.0f},
        {DinoPlan::Raptor, {0.55f, 0.38f, 0.22f}, {0.8f, 0.7f, 0.55f}, 3.0f},
        {DinoPlan::Horned, {0.52f, 0.45f, 0.36f}, {0.72f, 0.66f, 0.55f}, 6.0f},
    };
    kind = kPicks[h % 3];
    float shade = 0.85f + 0.3f * static_cast<float>((h >> 8) & 255U) / 255.0f;
    kind.skin *= shade;
  }
  return kind;
}

void poseDinosaur(const DinoKind& kind, int animState, float cycleSeconds, float stateSeconds,
                  DinoPose& out) {
  out.count = 0;
  const float s = kind.length / 6.0f;  // the plans below are drawn for a 6 m animal
  const auto anim = static_cast<DinoAnim>(animState);
  float legSwing = 0.0f, bob = 0.0f, breathe = 0.0f, lunge = 0.0f, fall = 0.0f, tailSway = 0.0f;
  switch (anim) {
    case DinoAnim::Walk:
      legSwing = 22.0f * std::sin(kTau * 1.4f * cycleSeconds);
      bob = 0.04f * std::fabs(std::sin(kTau * 1.4f * cycleSeconds));
      tailSway = 6.0f * std::sin(kTau * 0.7f * cycleSeconds);
      break;
    case DinoAnim::Run:
      legSwing = 38.0f * std::sin(kTau * 2.6f * cycleSeconds);
      bob = 0.12f * std::fabs(std::sin(kTau * 2.6f * cycleSeconds));
      tailSway = 10.0f * std::sin(kTau * 1.3f * cycleSeconds);
      break;
    case DinoAnim::Attack: {
      // Forward and back over 0.7 s, then held back until the state changes.
      float t = math::clamp01(stateSeconds / 0.7f);
      lunge = std::sin(t * 3.14159265f);
      break;
    }
    case DinoAnim::Dead:
      fall = math::clamp01(stateSeconds / 0.9f);
      fall = 1.0f - (1.0f - fall) * (1.0f - fall);  // falls fast, settles
      break;
    case DinoAnim::Idle:
    default:
      breathe = 0.025f * std::sin(kTau * 0.4f * cycleSeconds);
      tailSway = 3.0f * std::sin(kTau * 0.25f * cycleSeconds);
      break;
  }

  // The whole animal: lunges forward, or rolls onto its side and sinks when dead.
  Mat4 root = glm::translate(Mat4(1.0f), Vec3{0.0f, bob * s - fall * 0.35f * s, lunge * 0.6f * s});
  root = glm::rotate(root, glm::radians(88.0f * fall), Vec3{0.0f, 0.0f, 1.0f});
  const Vec3 skin = kind.skin, belly = kind.belly, dark = kind.skin * 0.6f;
  auto put = [&](PartShape shape, const Mat4& local, Vec3 colour) { add(out, shape, root * local, colour); };

  switch (kind.plan) {
    case DinoPlan::BigBiped:
    case DinoPlan::Raptor: {
      const bool raptor = kind.plan == DinoPlan::Raptor;
      const float hip = (raptor ? 1.25f : 2.1f) * s;
      const float bodyLen = (raptor ? 2.4f : 2.8f) * s;
      Vec3 body{0.0f, hip + 0.25f * s, 0.0f};
      put(PartShape::Sphere,
          part(body,
               Vec3{1.3f, 1.25f * (1.0f + breathe), bodyLen} * s * (raptor ? 0.55f : 1.0f) * Vec3{1, 1, 1}),
          skin);
      float neckPitch = -25.0f - 25.0f * lunge;
      Vec3 neckAt = body + Vec3{0.0f, 0.45f * s, bodyLen * (raptor ? 0.3f : 0.45f)};
      put(PartShape::Box, part(neckAt, Vec3{0.55f, 0.7f, 0.9f} * s * (raptor ? 0.6f : 1.0f), neckPitch),
          skin);
      Vec3 headAt = neckAt + Vec3{0.0f, 0.55f * s * (raptor ? 0.6f : 1.0f),
                                  (0.7f + 0.5f * lunge) * s * (raptor ? 0.7f : 1.0f)};
      Vec3 headSize = Vec3{0.75f, 0.7f, 1.3f} * s * (raptor ? 0.55f : 1.0f);
      put(PartShape::Box, part(headAt, headSize, 10.0f * lunge), skin);
      // The jaw opens with the lunge.
      put(PartShape::Box,
          part(headAt + Vec3{0.0f, -headSize.y * 0.55f, 0.0f}, headSize * Vec3{0.9f, 0.3f, 0.95f},
               25.0f * lunge, Vec3{0.0f, 0.0f, -headSize.z * 0.5f}),
          belly);
      put(PartShape::Cone,
          part(body + Vec3{0.0f, 0.1f * s, -bodyLen * 0.3f},
               Vec3{0.9f, bodyLen * 1.3f, 0.9f} * s * (raptor ? 0.6f : 1.0f), -90.0f + tailSway * 0.3f),
          skin);
      Vec3 legSize = Vec3{0.45f, hip + 0.1f * s, 0.55f} * (raptor ? 0.7f : 1.0f);
      legSize.y = hip + 0.1f * s;
      put(PartShape::Box, leg(Vec3{0.45f * s * (raptor ? 0.6f : 1.0f), hip, 0.0f}, legSize, legSwing), dark);
      put(PartShape::Box, leg(Vec3{-0.45f * s * (raptor ? 0.6f : 1.0f), hip, 0.0f}, legSize, -legSwing),
          dark);
      Vec3 armSize = Vec3{0.16f, 0.55f, 0.16f} * s;
      put(PartShape::Box,
          leg(body + Vec3{0.35f * s, 0.0f, bodyLen * 0.35f}, armSize, 30.0f + legSwing * 0.3f), dark);
      put(PartShape::Box,
          leg(body + Vec3{-0.35f * s, 0.0f, bodyLen * 0.35f}, armSize, 30.0f - legSwing * 0.3f), dark);
      break;
    }
    case DinoPlan::Horned:
    case DinoPlan::LongNeck: {
      const bool longNeck = kind.plan == DinoPlan::LongNeck;
      const float hip = (longNeck ? 1.5f : 0.95f) * s;
      const float bodyLen = (longNeck ? 2.6f : 3.0f) * s;
      Vec3 body{0.0f, hip + 0.5f * s, 0.0f};
      put(PartShape::Sphere, part(body, Vec3{1.6f, 1.5f * (1.0f + breathe), bodyLen} * s), skin);
      if (longNeck) {
        Vec3 neckAt = body + Vec3{0.0f, 1.3f * s, bodyLen * 0.5f};
        put(PartShape::Box, part(neckAt, Vec3{0.35f, 0.35f, 2.2f} * s, -40.0f - 20.0f * lunge), skin);
        put(PartShape::Box,
            part(neckAt + Vec3{0.0f, 0.9f * s, (0.95f + 0.3f * lunge) * s}, Vec3{0.45f, 0.38f, 0.7f} * s),
            skin);
      } else {
        Vec3 headAt = body + Vec3{0.0f, -0.05f * s, bodyLen * 0.5f + (0.35f + 0.5f * lunge) * s};
        put(PartShape::Box, part(headAt, Vec3{0.9f, 0.8f, 1.0f} * s, 15.0f * lunge), skin);
        put(PartShape::Box,
            part(headAt + Vec3{0.0f, 0.45f * s, -0.3f * s}, Vec3{1.4f, 1.0f, 0.15f} * s, -20.0f), belly);
        put(PartShape::Cone,
            part(headAt + Vec3{0.0f, 0.2f * s, 0.45f * s}, Vec3{0.16f, 0.75f, 0.16f} * s, 70.0f), belly);
      }
      put(PartShape::Cone,
          part(body + Vec3{0.0f, 0.1f * s, -bodyLen * 0.3f},
               Vec3{0.8f, bodyLen * (longNeck ? 1.5f : 0.9f), 0.8f} * s, -95.0f + tailSway * 0.3f),
          skin);
      Vec3 legSize{0.45f * s, hip + 0.2f * s, 0.5f * s};
      float front = bodyLen * 0.3f, back = -bodyLen * 0.28f, side = 0.55f * s;
      put(PartShape::Box, leg(Vec3{side, hip, front}, legSize, legSwing), dark);
      put(PartShape::Box, leg(Vec3{-side, hip, front}, legSize, -legSwing), dark);
      put(PartShape::Box, leg(Vec3{side, hip, back}, legSize, -legSwing), dark);
      put(PartShape::Box, leg(Vec3{-side, hip, back}, legSize, legSwing), dark);
      break;
    }
  }
}

}  // namespace content
