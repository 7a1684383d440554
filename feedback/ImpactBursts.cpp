/*
 * Turns one hit into particle bursts and, except on flesh, a mark. Where a surface has two layers,
 * one burst description is filled and sent, then partly overwritten and sent again, so a field
 * that the second layer does not set keeps its value from the first. The particle field and the
 * mark ring are looked up on the same object, and if one is missing just its part is skipped.
 */
#include "feedback/ImpactBursts.h"

#include <algorithm>

#include "core/GameObject.h"
#include "render/MarkRing.h"
#include "render/ParticleField.h"

namespace hunt {

using engine::ParticleField;
using engine::Vec3;
using engine::Vec4;

namespace {
constexpr Vec4 kBlood{0.52f, 0.03f, 0.02f, 1.0f};
constexpr Vec4 kDust{0.62f, 0.52f, 0.36f, 1.0f};
constexpr Vec4 kClod{0.33f, 0.24f, 0.15f, 1.0f};
constexpr Vec4 kSplinter{0.88f, 0.7f, 0.45f, 1.0f};
constexpr Vec4 kStoneDust{0.7f, 0.68f, 0.63f, 1.0f};
constexpr Vec4 kChip{0.45f, 0.43f, 0.4f, 1.0f};
constexpr Vec4 kScorch{0.16f, 0.12f, 0.08f, 0.8f};
constexpr Vec4 kHole{0.08f, 0.05f, 0.03f, 0.95f};
constexpr float kNearMetres = 12.0f;  // bits keep their own size up to here, then grow with range
constexpr float kMostGrowth = 4.0f;
}  // namespace

void ImpactBursts::onStart() {
  particles_ = gameObject().getComponent<ParticleField>();
  marks_ = gameObject().getComponent<engine::MarkRing>();
}

void ImpactBursts::show(Surface surface, Vec3 point, Vec3 normal, float distance) {
  // A hit may come before onStart has run. The lookup repeats on each hit until a particle field
  // is found.
  if (!particles_) onStart();
  // The factor is 1 up to 12 m, 2 at 24 m and stays at 4 from 48 m on.
  const float grow = std::clamp(distance / kNearMetres, 1.0f, kMostGrowth);
  ParticleField* field = particles_.get();
  engine::MarkRing* ring = marks_.get();
  ParticleField::Burst b;
  b.point = point;
  b.direction = normal;
  switch (surface) {
    case Surface::Flesh:
      b.count = 24;
      b.coneDegrees = 55.0f;
      b.speed = 3.0f;
      b.size = 0.07f * grow;
      b.colour = kBlood;
      b.lifeSeconds = 0.55f;
      if (field) field->burst(b);
      // A darker mist that hangs at the wound.
      b.count = 8;
      // The mist keeps the spray's 55 degree cone and 0.55 s life.
      b.speed = 0.8f;
      b.size = 0.15f * grow;
      // Darkens the red from 0.52 to 0.364 and leaves the alpha at 1.
      b.colour = kBlood * Vec4(0.7f, 0.7f, 0.7f, 1.0f);
      b.gravityScale = 0.1f;
      if (field) field->burst(b);
      break;  // creatures move: no mark stays on them
    case Surface::Ground:
      b.count = 14;
      b.coneDegrees = 35.0f;
      b.speed = 2.0f;
      b.size = 0.08f * grow;
      b.colour = kDust;
      b.gravityScale = 0.25f;
      b.lifeSeconds = 0.8f;
      // Stays set for the clods as well.
      b.floorY = point.y;
      if (field) field->burst(b);
      b.count = 6;
      b.coneDegrees = 45.0f;
      b.speed = 3.5f;
      b.size = 0.04f * grow;
      b.colour = kClod;
      // Must be set again, or the clods would keep the dust's 0.25 and drift down like it.
      b.gravityScale = 1.0f;
      b.lifeSeconds = 0.6f;
      if (field) field->burst(b);
      // The mark stops growing at 2.5 times, reached at 30 m, so its size is at most 0.5 while the
      // bits grow on to 4 times.
      if (ring) ring->add(point, normal, 0.2f * std::min(grow, 2.5f), kScorch);
      break;
    case Surface::Wood:
      b.count = 18;
      b.coneDegrees = 50.0f;
      b.speed = 3.8f;
      b.size = 0.05f * grow;
      // Half size on two axes and triple on the third turns the bits into slivers.
      b.stretch = {0.5f, 0.5f, 3.0f};
      b.colour = kSplinter;
      b.lifeSeconds = 0.7f;
      if (field) field->burst(b);
      // The cap is 3 here, so a hole reaches its largest size, 0.66, at 36 m.
      if (ring) ring->add(point, normal, 0.22f * std::min(grow, 3.0f), kHole);
      break;
    case Surface::Stone:
      // A pale puff that hangs a moment, and sharp chips thrown off hard.
      b.count = 12;
      b.coneDegrees = 40.0f;
      b.speed = 1.6f;
      b.size = 0.09f * grow;
      b.colour = kStoneDust;
      b.gravityScale = 0.15f;
      b.lifeSeconds = 0.9f;
      if (field) field->burst(b);
      b.count = 10;
      b.coneDegrees = 60.0f;
      b.speed = 4.5f;
      b.size = 0.035f * grow;
      b.colour = kChip;
      // Undoes the puff's 0.15, so the chips fall at full weight.
      b.gravityScale = 1.0f;
      b.lifeSeconds = 0.5f;
      if (field) field->burst(b);
      if (ring) ring->add(point, normal, 0.16f * std::min(grow, 2.5f), kScorch);
      break;
  }
}

}  // namespace hunt
