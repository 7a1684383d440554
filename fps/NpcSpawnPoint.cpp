/*
 * Turns a named template into a running creature and keeps handles to those it made. Spawn creates
 * the object, places it while inactive and marks the brain as spawned before enabling it, then
 * hands over to configure. That copies the settings, records the brain, calls SpawnNPC and last
 * gives the first run order, so settings must be written ahead of that call.
 */
#include "fps/NpcSpawnPoint.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "fps/NpcBrain.h"
#include "fps/WaypointSet.h"

namespace engine {

NpcBrain* NpcSpawnPoint::Spawn() {
  GameObject* object = world().templates().instantiate(world(), npcTemplate);
  if (!object) return nullptr;
  NpcBrain* brain = object->getComponent<NpcBrain>();
  if (!brain) {
    logWarning("spawn point '%s': template '%s' has no creature brain", gameObject().name().c_str(),
               npcTemplate.c_str());
    world().destroy(*object);
    return nullptr;
  }
  // The brain must not spawn itself when it is first enabled: the spawn point does it once it has
  // set the creature up.
  object->setActive(false);
  object->transform().setPositionAndRotation(transform().position(), transform().rotation());
  brain->spawned = true;
  object->setActive(true);
  configure(*brain);
  return brain;
}

void NpcSpawnPoint::configure(NpcBrain& brain) {
  brain.NpcSpawnPointComponent = this;
  // Hunting is only switched on here; a brain that already hunts keeps doing so when the setting
  // is off.
  if (huntPlayer) brain.huntPlayer = true;
  brain.spawned = true;
  brain.waypointGroup = waypointGroup;
  brain.firstWaypoint = firstWaypoint;
  brain.walkOnPatrol = false;
  brain.standWatch = false;
  npcs_.emplace_back(brain);
  brain.SpawnNPC();
  if (huntPlayer) {
    GameObject* player = playerObj ? playerObj.get() : brain.playerObj.get();
    if (player) brain.GoToPosition(player->transform().position(), true);
    // A hunter skips the waypoint below even when no player was found to run to.
    return;
  }
  WaypointSet* set = waypointGroup.get();
  if (GameObject* point = set ? set->at(firstWaypoint) : nullptr) {
    brain.GoToPosition(point->transform().position(), true);
  }
}

const std::vector<Handle<NpcBrain>>& NpcSpawnPoint::spawnedNpcs() {
  // Drops creatures that no longer exist; a disabled one stays listed until remove is called for
  // it.
  std::erase_if(npcs_, [](const Handle<NpcBrain>& h) { return !h; });
  return npcs_;
}

void NpcSpawnPoint::remove(const NpcBrain& brain) {
  std::erase_if(npcs_, [&](const Handle<NpcBrain>& h) { return !h || h.get() == &brain; });
}

}  // namespace engine
