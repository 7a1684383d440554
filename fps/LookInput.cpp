#include "fps/LookInput.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/World.h"
#include "fps/KitInput.h"

namespace engine {

void LookInput::addRecoil(float pitchDegrees, float yawDegrees) {
  recoilPitch += pitchDegrees;
  recoilYaw += yawDegrees;
}

void LookInput::onStart() {
  input_ = gameObject().getComponentInParent<KitInput>();
  // Start from where the level placed the body.
  if (Transform* body = transform().parent()) inputYaw = body->eulerAngles().y;
}

void LookInput::onUpdate() {
  float dt = world().time().deltaSeconds;
  const KitInput* in = input_.get();
  float dx = in ? in->lookX * turnSensitivity() : 0.0f;
  float dy = in ? in->lookY * turnSensitivity() : 0.0f;
  if (dt <= 0.0f) dx = dy = 0.0f;  // paused: the view stands
  // A step beyond any float (a wild device) would turn the body by NaN and lose the player for
  // good: it counts as no step.
  if (!std::isfinite(dx)) dx = 0.0f;
  if (!std::isfinite(dy)) dy = 0.0f;
  yawDelta = dx;
  // Kept within one turn either way, so hours of turning (or a wild input) keep its precision.
  inputYaw = std::fmod(inputYaw + std::fmod(dx, 360.0f), 360.0f);
  inputPitch = math::clamp(inputPitch + dy, pitchMin, pitchMax);
  if (dx != 0.0f || dy != 0.0f) lastMovedTime = world().time().now;
  float keep = 1.0f - math::clamp01(recoilReturnSpeed * dt);
  recoilPitch *= keep;
  recoilYaw *= keep;

  yawRotation = math::angleAxis(inputYaw + recoilYaw, math::kUp);
  pitchRotation = math::angleAxis(-(inputPitch + recoilPitch), math::kRight);
  Transform* body = transform().parent();
  // The idle orbit only holds the body while the view is in third person.
  if (body && !(thirdPerson && idleOrbit)) body->setRotation(baseRotation * yawRotation);
  if (!thirdPerson) transform().setLocalRotation(pitchRotation);
}

}  // namespace engine
