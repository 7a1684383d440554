#pragma once

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {

class GameObject;
class NpcBrain;
class WaypointSet;

// Brings creatures into play at its position from a template, configured as its settings say:
// hunting the player, or running to a waypoint of its set and patrolling from there.
class NpcSpawnPoint : public Component {
 public:
  std::string npcTemplate;            // template name; it must give an inactive object with a brain
  bool huntPlayer = false;            // spawned creatures hunt the player at once
  Handle<WaypointSet> waypointGroup;  // copied to the creature
  int firstWaypoint = 0;              // copied to the creature; also the waypoint (from 0) it first runs to
  Handle<GameObject> playerObj;       // where a hunting creature first runs to

  // Creates one creature; null, with a warning, without a usable template.
  NpcBrain* Spawn();
  // The creatures this point made that are still alive, in spawn order.
  const std::vector<Handle<NpcBrain>>& spawnedNpcs();
  // A creature that died leaves its spawn point.
  void remove(const NpcBrain& brain);

  // What a spawn point does to a brain that it brings into play (brain enabled, not yet spawned).
  void configure(NpcBrain& brain);

 private:
  std::vector<Handle<NpcBrain>> npcs_;
};

}  // namespace engine
