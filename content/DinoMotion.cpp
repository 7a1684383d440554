/*
 * Turns whatever drives a creature into one state number and the time it began. follow picks the
 * source and passes its answer to set, which restarts the clock only on a change.
 */
#include "content/DinoMotion.h"

#include <string_view>

#include "anim/AnimationController.h"
#include "anim/ClipPlayer.h"
#include "content/DinoPose.h"
#include "core/GameObject.h"
#include "core/TextMatch.h"
#include "fps/HealthUnit.h"

namespace content {

namespace {
constexpr engine::AnimationController::ParameterId kAnimState =
    engine::AnimationController::parameterId("AnimState");
constexpr int kDead = static_cast<int>(DinoAnim::Dead);

// Needs the previous state because a stopped player no longer tells which clip ended.
int clipState(const engine::ClipPlayer& clips, int before) {
  // A death clip plays once; the body stays down after it.
  if (!clips.isPlaying()) return before == kDead ? kDead : 0;
  std::string_view clip = clips.currentClipName();
  using engine::containsIgnoringCase;
  // The first match wins, so a name holding both "run" and "attack" reads as Run.
  if (containsIgnoringCase(clip, "death") || containsIgnoringCase(clip, "die")) return kDead;
  if (containsIgnoringCase(clip, "run")) return static_cast<int>(DinoAnim::Run);
  if (containsIgnoringCase(clip, "walk")) return static_cast<int>(DinoAnim::Walk);
  if (containsIgnoringCase(clip, "attack") || containsIgnoringCase(clip, "bite"))
    return static_cast<int>(DinoAnim::Attack);
  return 0;
}
}  // namespace

engine::HealthUnit* DinoMotion::healthOf(const engine::GameObject& creature) {
  engine::HealthUnit* health = health_.get();
  // The owner is compared too, so a call for another creature does not get the previous one's hit
  // points.
  if (health && &health->gameObject() == &creature) return health;
  health = creature.getComponent<engine::HealthUnit>();
  health_ = health;
  return health;
}

const engine::AnimationController* DinoMotion::animationOf(const engine::GameObject& creature) {
  if (const engine::AnimationController* anims = animation_.get()) {
    const engine::GameObject& owner = anims->gameObject();
    if (owner.activeInHierarchy()) {
      // Climbs from the controller's object to the creature; if it has been moved elsewhere or
      // switched off, the search below runs again.
      for (const engine::GameObject* o = &owner; o; o = o->parent()) {
        if (o == &creature) return anims;
      }
    }
  }
  engine::AnimationController* anims = creature.getComponentInChildren<engine::AnimationController>();
  animation_ = anims;
  return anims;
}

void DinoMotion::follow(const engine::GameObject& creature, float now) {
  int state = 0;
  const engine::HealthUnit* health = healthOf(creature);
  if (health && health->dead()) {
    state = kDead;
  } else if (const engine::AnimationController* anims = animationOf(creature)) {
    state = anims->getInteger(kAnimState);
  } else if (const auto* clips = creature.getComponent<engine::ClipPlayer>()) {
    state = clipState(*clips, state_);
  }
  set(state, now);
}

void DinoMotion::set(int state, float now) {
  // Repeating a state keeps its start time, so timed poses run on. state_ begins at -1, so even a
  // first 0 is a change: set(0, 12) gives since_ 12, and set(0, 15) leaves it there.
  if (state == state_) return;
  state_ = state;
  since_ = now;
}

}  // namespace content
