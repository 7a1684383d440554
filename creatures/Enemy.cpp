#include "creatures/Enemy.h"

#include <algorithm>

#include "anim/ClipPlayer.h"
#include "core/Log.h"
#include "core/World.h"
#include "physics/Physics.h"

namespace hunt {

using engine::Vec3;
namespace math = engine::math;

engine::ClipPlayer* Enemy::clipPlayer() {
  engine::GameObject* owner = Myself.get();
  if (!owner) return nullptr;
  if (clipsOwner_.get() != owner) {
    clipsOwner_ = owner;
    clips_ = owner->getComponent<engine::ClipPlayer>();
    if (!clips_ && !warnedNoClips_) {
      warnedNoClips_ = true;
      engine::logWarning("Enemy on '%s': '%s' has no clip player; it runs without its clip",
                         gameObject().name().c_str(), owner->name().c_str());
    }
  }
  return clips_.get();
}

Vec3 Enemy::onGround(Vec3 position) {
  if (groundLayers == 0) return position;
  engine::RaycastHit hit;
  const Vec3 from = position + math::kUp * kGroundProbe;
  if (engine::physics(world()).raycast(from, -math::kUp, 2.0f * kGroundProbe, groundLayers, hit))
    position.y = hit.point.y;
  return position;
}

void Enemy::onStart() {
  if (!Myself) Myself = gameObject();
  if (engine::ClipPlayer* clips = clipPlayer()) clips->playQueued(kRunClip);
}

void Enemy::onUpdate() {
  // The queue holds "Run" at most once, so asking every frame adds nothing.
  if (engine::ClipPlayer* clips = clipPlayer()) clips->playQueued(kRunClip);

  engine::World& w = world();
  if (timethink <= 0) {
    const int x = w.random().range(-kHalfSquare, kHalfSquare);
    const int z = w.random().range(-kHalfSquare, kHalfSquare);
    targetPosition = Vec3(static_cast<float>(x), 0.0f, static_cast<float>(z));
    timethink = w.random().range(100, 500);
  } else {
    --timethink;
  }

  engine::Transform& self = transform();
  const Vec3 position = self.position();
  targetPosition.y = position.y;
  const float dt = w.time().deltaSeconds;

  // On the point the heading is undefined (a zero direction looks along world +Z): keep facing
  // the way it came instead of swinging round until the next target.
  const Vec3 offset = targetPosition - position;
  if (math::sqrMagnitude(offset) > math::kEpsilon * math::kEpsilon) {
    self.setRotation(
        math::nlerp(self.rotation(), math::lookRotation(offset), std::min(kTurnRate * dt, 1.0f)));
  }
  self.setPosition(onGround(math::moveTowards(position, targetPosition, Speed * dt)));
}

}  // namespace hunt
