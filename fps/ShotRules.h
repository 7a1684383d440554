#pragma once

namespace engine {

// What a player's hit on a creature does, by the level's rules. Written once here: the weapons
// read it, and the objectives of the sniper levels (head shots, three body shots) rest on it.
struct ShotRules {
  static constexpr int kBodyShotPathLevel = 21;  // from this level on, a weapon without the head-shot rule...
  static constexpr int kBodyShotsToKill = 3;     // ...kills with the third body hit

  // Whether a head hit kills at once on this level: every level but the body-shot objectives.
  static bool headShotRuleFor(int level);
  // Whether hits take the body-shot path on this level.
  static bool bodyShotPathFor(int level) { return level >= kBodyShotPathLevel && !headShotRuleFor(level); }

  // The damage one hit deals to a creature with hitPoints left, which has taken bodyShotsBefore
  // earlier hits on the body-shot path. A head hit under the head-shot rule kills; on the body-shot
  // path the first hits never kill and the third always does.
  static float damageFor(float damage, float hitPoints, bool headHit, bool headShotRule, bool bodyShotPath,
                         int bodyShotsBefore);
};

}  // namespace engine
