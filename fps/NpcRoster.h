#pragma once

#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"

namespace engine {

class GameObject;
class HealthUnit;
class NpcBrain;

// The live creatures of a level, on the scene object "NPC Manager": target choice by faction and
// distance, and the move order for the player's companions. Brains are held by handle; one that is
// destroyed, disabled or dead is skipped and dropped from the list.
class NpcRoster : public Component {
 public:
  // Whether a creature of faction own fights one of faction other. Faction 1 is the player's side.
  static bool IsHostile(int own, int other);

  void add(NpcBrain& brain);
  void remove(const NpcBrain& brain);
  bool contains(const NpcBrain& brain) const;
  // Live brains, in list order; prunes the rest.
  const std::vector<Handle<NpcBrain>>& live();

  // Proposes a target for brain by faction and distance (positions, no eye heights); never clears
  // one. The player is noticed within range, shortened while the player crouches or lies prone
  // unless the brain has heard the player.
  void SelectTarget(GameObject& npc, NpcBrain& brain, Vec3 position, float range, int faction);

  // Sends every faction-1 companion that follows the player or has an ordered move, and does not
  // lead, running to point; the first one sent answers.
  void MoveOrder(Vec3 point);

 private:
  void prune();
  bool isLive(std::size_t i);
  // Keeps the entries i for which keep(i) holds, in order.
  template <class Keep>
  void keepOnly(Keep keep);
  std::vector<Handle<NpcBrain>> npcs_;
  std::vector<Handle<HealthUnit>> health_;  // beside npcs_: each brain's hit points, once found
  std::uint64_t prunedFrame_ = ~std::uint64_t{0};
};

}  // namespace engine
