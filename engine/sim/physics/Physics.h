#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/World.h"
#include "math/Math.h"
#include "physics/RaycastHit.h"

namespace engine {

class Collider;
class CharacterMover;

// The world's collision world (Bullet, static and kinematic colliders, no simulation), reached as
// world.service<Physics>(); colliders register themselves. Queries, the character mover and
// trigger contacts see every collider where its object's transform stands at the moment of the
// call: the world lists each watched transform (one that holds colliders, or whose descendants
// do) once when it changes; each query first looks at that list, and only under the transforms
// in it compares the change counters of the colliders' transforms and their ancestors, re-posing
// in registration order those that moved. The frame's late step does the same, so a query between
// two moves costs what Bullet's own does, and one after a move costs what moved, not every collider.
//
// Trigger contacts (frame step 3, deliverTriggerEvents): the overlaps of every trigger with every
// other collider (triggers included) as the transforms stand at the start of the frame, that is
// after the previous frame's movement. Each begin and each end is told once, to every live
// component of both objects: onTriggerEnter(other collider) / onTriggerExit(other collider);
// for a trigger and a solid, the trigger's object is told first, for two triggers the one
// registered first. Ends come before begins, each in registration order of the pair. Pairs on the
// same object never touch. Ignored pairs do touch: ignoring switches off solid collision only, so
// a creature whose body is let through the player's capsule still bites through its triggers.
// A collider that leaves the world while touching (disabled, deactivated, destroyed) ends its
// contacts at once, inside its disable hook, while it still exists: the objects not being
// destroyed get onTriggerExit then, so no event ever names a destroyed collider.
class Physics final : public WorldService, public WorldSystem {
 public:
  static constexpr float kMaxQueryDistance = 100000.0f;  // metres; longer (or infinite) queries are cut
  // Area codes of collectStaticGeometry, equal to Recast's RC_WALKABLE_AREA and RC_NULL_AREA.
  static constexpr unsigned char kNavAreaWalkable = 63;
  static constexpr unsigned char kNavAreaObstacle = 0;

  explicit Physics(World& world);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  World& world() const { return *world_; }

  // ---- Queries ----
  // Triggers are skipped unless includeTriggers. The direction need not be unit; a zero direction
  // or a distance <= 0 finds nothing. A ray that starts inside a box, sphere or capsule does not
  // hit it; mesh triangles are hit from their front only. A sphere cast that starts overlapping a
  // collider and moves further into it reports it at distance 0.

  // The nearest hit.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& hit,
               bool includeTriggers = false);
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
    return raycast(origin, direction, maxDistance, kAllLayers, hit);
  }
  // Every collider the ray crosses, nearest first, one hit per collider (a mesh reports its
  // nearest triangle). Replaces the contents of hits; returns their count.
  int raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                 std::vector<RaycastHit>& hits, bool includeTriggers = false);
  // The nearest hit between two points.
  bool linecast(Vec3 from, Vec3 to, LayerMask mask, RaycastHit& hit, bool includeTriggers = false);
  bool linecast(Vec3 from, Vec3 to, RaycastHit& hit) { return linecast(from, to, kAllLayers, hit); }
  // Sweeps a sphere of the given radius (metres) from origin; the nearest hit, with the distance
  // travelled by the sphere's centre. A radius <= 0 casts a ray.
  bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                  RaycastHit& hit, bool includeTriggers = false);

  // ---- Pairs ----
  // The character mover passes through an ignored collider. Trigger contacts of the pair are
  // still reported, and ray and sphere queries are not affected. Kept until either collider is
  // destroyed (also across disable and enable).
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool isIgnoringCollision(const Collider& a, const Collider& b) const;

  // ---- Navigation ----
  // Appends the world-space triangles of every registered, solid, non-kinematic BoxCollider and
  // MeshCollider that is walkable or an obstacle: vertices (three floats each, so &vertices[0].x
  // is Recast's verts array), three vertex indices per triangle, one area code per triangle
  // (kNavAreaWalkable or kNavAreaObstacle; obstacle wins). Triangles face outwards: cross(b - a,
  // c - a) points out of a box and, for content that follows MeshCollider's rule, up from ground.
  // Spheres and capsules are left out.
  void collectStaticGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles,
                             std::vector<unsigned char>& areas);

  // ---- State ----
  // Brings every collider to its transform now (queries do this themselves).
  void syncTransforms();
  std::size_t colliderCount() const;
  // The registered colliders in registration order.
  void getColliders(std::vector<Collider*>& out) const;
  // How many times a collider was re-posed since the service was created (tests and tools: only
  // what moved is re-posed).
  std::uint64_t reposeCount() const;
  // How many colliders were checked for movement (tests and tools: queries between two moves
  // check none, and a move checks only the colliders at or under what moved).
  std::uint64_t dirtyCheckCount() const;
  // Sphere casts and the mover's sweeps leave out, before Bullet's exact cast, the triangles of a
  // mesh that the swept shape stays well clear of; the result is the same as without. Tests and
  // tools switch it off to compare, and count the triangles cast and left out.
  void setSweepCulling(bool on);
  std::uint64_t sweptTriangleCount() const;
  std::uint64_t culledTriangleCount() const;

  // ---- Frame steps ----
  void deliverTriggerEvents() override;
  void afterLateUpdate() override;

  struct Impl;

 private:
  friend class Collider;
  friend class CharacterMover;

  void add(Collider& collider);
  void remove(Collider& collider);
  void rebuild(Collider& collider);
  // The mover's sweep: its own capsule from `from` (the capsule's centre) along motion, against
  // solid colliders in mask other than itself and those it ignores.
  bool sweepCollider(const Collider& self, Vec3 from, Vec3 motion, LayerMask mask, RaycastHit& hit);
  // A ray with the same exclusions (solid colliders in mask, not self, not ignored by self).
  bool rayFor(const Collider& self, Vec3 from, Vec3 to, LayerMask mask, RaycastHit& hit);
  // Tells a contact's begin or end to both objects, `first`'s first.
  void deliver(Collider& first, Collider& second, bool enter);

  World* world_;
  std::unique_ptr<Impl> impl_;
};

// The world's physics service, created on first use.
inline Physics& physics(World& world) { return world.service<Physics>(); }

}  // namespace engine
