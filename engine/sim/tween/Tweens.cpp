#include "tween/Tweens.h"

#include <tweeny/tweeny.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Assert.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"

namespace engine {

namespace {

// The library keeps a segment's length in 16 bits and truncates positions to whole ticks, so every
// curve runs over the same fine grid (1/60000 of the tween) and the slot maps its own seconds onto
// it: long tweens stay in range and short ones stay smooth.
constexpr int kCurveTicks = 60000;

// Frame steps arrive rounded to float; a frame this close to the end counts as reaching it, so
// rounding never costs a whole extra frame.
constexpr double kEndToleranceSeconds = 1e-4;

enum class Property : std::uint8_t { None, LocalPosition, Opacity };

struct Slot {
  Property property = Property::None;
  TweenClock clock = TweenClock::Game;
  Handle<GameObject> object;  // LocalPosition
  FadeTarget widget;          // Opacity
  Vec3 fromPosition{0.0f};
  Vec3 toPosition{0.0f};
  float fromAlpha = 0.0f;
  float toAlpha = 0.0f;
  float seconds = 0.0f;
  double elapsed = 0.0;  // summed in double so that many float steps do not drift
  std::uint64_t startFrame = 0;
  // Eases progress from 0 to 1; built once so that restarting a slot only swaps its ease.
  tweeny::tween<float> curve = tweeny::from(0.0f).to(1.0f).during(kCurveTicks);
};

const Object* targetOf(const Slot& slot) {
  switch (slot.property) {
    case Property::None: return nullptr;
    case Property::LocalPosition: return slot.object.get();
    case Property::Opacity: return slot.widget.component();
  }
  return nullptr;
}

void useEase(tweeny::tween<float>& curve, Ease ease) {
  switch (ease) {
    case Ease::Linear: curve.via(tweeny::easing::linear); break;
    case Ease::QuadIn: curve.via(tweeny::easing::quadraticIn); break;
    case Ease::QuadOut: curve.via(tweeny::easing::quadraticOut); break;
    case Ease::CubicIn: curve.via(tweeny::easing::cubicIn); break;
    case Ease::CubicOut: curve.via(tweeny::easing::cubicOut); break;
  }
}

void checkDuration(float seconds) {
  ENGINE_ASSERT(std::isfinite(seconds) && seconds >= 0.0f, "a tween's duration must be finite and >= 0");
}

}  // namespace

struct Tweens::Pool {
  explicit Pool(std::size_t capacity) : slots(capacity) {}
  std::vector<Slot> slots;

  // The running tween of this property on this target, else a free slot, else null. A slot
  // whose target is gone counts as free.
  Slot* claim(Property property, const Object& target) {
    Slot* free = nullptr;
    for (Slot& slot : slots) {
      const Object* current = targetOf(slot);
      if (slot.property == property && current == &target) return &slot;
      if (!free && !current) free = &slot;
    }
    return free;
  }
};

Tweens::Tweens(World& world) : world_(world), pool_(std::make_unique<Pool>(world.limits().tweens)) {
  world.addSystem(*this);
}

// The world unregisters its systems before it destroys them.
Tweens::~Tweens() = default;

void Tweens::moveLocal(Transform& target, Vec3 to, float seconds, TweenOptions options) {
  checkDuration(seconds);
  ENGINE_ASSERT(std::isfinite(to.x) && std::isfinite(to.y) && std::isfinite(to.z),
                "a tween's target position must be finite");
  Slot* slot = pool_->claim(Property::LocalPosition, target.gameObject());
  if (slot) slot->property = Property::None;  // whatever ran on this property ends here
  if (seconds == 0.0f || !slot) {
    if (!slot && world_.noteLimitReached(Capacity::Tweens)) {
      logWarning("tween pool full (%zu); '%s' jumps to its end", pool_->slots.size(),
                 target.gameObject().name().c_str());
    }
    target.setLocalPosition(to);
    return;
  }
  slot->property = Property::LocalPosition;
  slot->object = target.gameObject();
  slot->fromPosition = target.localPosition();
  slot->toPosition = to;
  slot->clock = options.clock;
  slot->seconds = seconds;
  slot->elapsed = 0.0;
  slot->startFrame = world_.time().frameCount;
  useEase(slot->curve, options.ease);
}

void Tweens::fade(FadeTarget target, float to, float seconds, TweenOptions options) {
  checkDuration(seconds);
  ENGINE_ASSERT(target.component(), "fade() needs a live text or canvas group");
  ENGINE_ASSERT(to >= 0.0f && to <= 1.0f, "an opacity target must lie in 0..1");
  Slot* slot = pool_->claim(Property::Opacity, *target.component());
  if (slot) slot->property = Property::None;
  if (seconds == 0.0f || !slot) {
    if (!slot && world_.noteLimitReached(Capacity::Tweens)) {
      logWarning("tween pool full (%zu); a fade on '%s' jumps to its end", pool_->slots.size(),
                 target.component()->gameObject().name().c_str());
    }
    target.setAlpha(to);
    return;
  }
  slot->property = Property::Opacity;
  slot->widget = target;
  slot->fromAlpha = target.alpha();
  slot->toAlpha = to;
  slot->clock = options.clock;
  slot->seconds = seconds;
  slot->elapsed = 0.0;
  slot->startFrame = world_.time().frameCount;
  useEase(slot->curve, options.ease);
}

std::size_t Tweens::activeCount() const {
  std::size_t count = 0;
  for (const Slot& slot : pool_->slots) count += slot.property != Property::None ? 1 : 0;
  return count;
}

void Tweens::afterLateUpdate() {
  const FrameTime& time = world_.time();
  for (Slot& slot : pool_->slots) {
    if (slot.property == Property::None || slot.startFrame == time.frameCount) continue;
    if (!targetOf(slot)) {
      slot.property = Property::None;
      continue;
    }
    slot.elapsed += slot.clock == TweenClock::Real ? time.realDeltaSeconds : time.deltaSeconds;
    const bool done = slot.elapsed + kEndToleranceSeconds >= slot.seconds;
    const float eased = done ? 1.0f : slot.curve.seek(static_cast<float>(slot.elapsed / slot.seconds), true);
    if (slot.property == Property::LocalPosition) {
      Vec3 position = slot.fromPosition + (slot.toPosition - slot.fromPosition) * eased;
      slot.object->transform().setLocalPosition(done ? slot.toPosition : position);
    } else {
      float alpha = slot.fromAlpha + (slot.toAlpha - slot.fromAlpha) * eased;
      slot.widget.setAlpha(done ? slot.toAlpha : alpha);
    }
    if (done) slot.property = Property::None;
  }
}

}  // namespace engine
