#pragma once

#include "physics/RaycastHit.h"

namespace engine {
class GameObject;
class SphereCollider;
class World;
}  // namespace engine

namespace content {

// The open ground's ambient life: dinosaurs that wander (Enemy) or walk a route (EnemyPlayer),
// each with a posed body (DinoBody: its hit parts "Body" and "Head" follow the drawn torso and
// head) and a bite collider. They take the player's shots through a HealthUnit (a walker falls to
// the first hit, a wanderer to its hit points), but they are outside the level groups and carry
// no kill counter, so they never count toward a level's kill target. Built into the level scene
// for every level. Their bites reach the layers of `bites` (the player's).
engine::GameObject& buildRoamingDinosaurs(engine::World& world, engine::LayerMask bites);

// A trigger sphere tagged "Dinohit" at the front of a dinosaur's head, on a child object named
// "Jaw": what bites the player when it touches the player's body capsule. It touches only
// colliders on the layers of `bites`, so that the dinosaur's own body and its neighbours cost no
// contact tests.
engine::SphereCollider& addBiteCollider(engine::World& world, engine::GameObject& dino,
                                        engine::LayerMask bites);

// Puts Dinohit on the player's object, beside its PlayerCore. The player's own collider (its body
// capsule) receives the bites; a player without any collider gets a trigger capsule for them.
void addBiteReceiver(engine::GameObject& player);

// Gives each dinosaur of the hunt's level groups (the children of each group that carry a
// HealthUnit) a bite collider, so that a dinosaur that reaches the player really bites.
void addBitesToLevelGroups(engine::World& world, engine::GameObject& levelsRoot, engine::LayerMask bites);

}  // namespace content
