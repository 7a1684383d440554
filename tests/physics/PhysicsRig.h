/*
 * Gives the physics tests a world in which a collider can be placed with one call, a debug-draw
 * target that stores the shapes it is sent, and a point comparison that prints both points on
 * failure. The rig's helpers build on object(), which creates the GameObject and sets its position
 * before the collider is added. The references they return belong to objects in the rig's world,
 * so they must not be used after the rig is gone.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DebugDraw.h"
#include "core/World.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/CharacterMover.h"
#include "physics/MeshCollider.h"
#include "physics/Physics.h"
#include "physics/SphereCollider.h"
#include "tests/core/TestWorld.h"

namespace engine::test {

// A test world with helpers that place colliders.
struct PhysicsRig {
  // Must stay first: members are initialised in declaration order, and the two references below
  // are taken from it.
  TestWorld t;
  World& world = *t.world;
  Physics& physics = world.service<Physics>();

  // The position is local, so with a parent it is relative to that parent and affected by its
  // scale and rotation.
  GameObject& object(const std::string& name, Vec3 position = {}, GameObject* parent = nullptr) {
    GameObject& o = world.createObject(name, parent ? &parent->transform() : nullptr);
    o.transform().setLocalPosition(position);
    return o;
  }
  BoxCollider& box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, int layer = 0,
                   GameObject* parent = nullptr) {
    GameObject& o = object(name, position, parent);
    o.setLayer(layer);
    auto& b = o.addComponent<BoxCollider>();
    b.setSize(size);
    return b;
  }
  SphereCollider& sphere(const std::string& name, Vec3 position, float radius, int layer = 0) {
    GameObject& o = object(name, position);
    o.setLayer(layer);
    auto& s = o.addComponent<SphereCollider>();
    s.setRadius(radius);
    return s;
  }
  // A flat square of ground at height y, 2 x half wide, wound to face up.
  MeshCollider& groundMesh(const std::string& name, float y, float half) {
    GameObject& o = object(name, {0, y, 0});
    auto& m = o.addComponent<MeshCollider>();
    // With half = 1 the first triangle's edges from corner 0 are (0, 0, 2) and (2, 0, 2); their
    // cross product is (0, 4, 0), so it faces up.
    m.setMesh({{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}}, {0, 1, 2, 0, 2, 3});
    return m;
  }
  // A ground box whose top is at y = top.
  BoxCollider& groundBox(float top = 0.0f) { return box("ground", {0, top - 0.5f, 0}, {100, 1, 100}); }
};

// Records what a debug-drawing hook sends.
struct DrawRecorder : DebugDraw {
  struct Sphere {
    Vec3 centre;
    float radius;
  };
  struct Box {
    Vec3 centre;
    Quat rotation;
    Vec3 halfExtents;
  };
  // Shapes are added in call order and never cleared here, so counts cover every frame drawn since
  // the recorder was attached. Colours are dropped.
  std::vector<std::pair<Vec3, Vec3>> lines;
  std::vector<Sphere> spheres;
  std::vector<Box> boxes;
  void line(Vec3 from, Vec3 to, Colour) override { lines.emplace_back(from, to); }
  void wireSphere(Vec3 centre, float radius, Colour) override { spheres.push_back({centre, radius}); }
  void wireBox(Vec3 centre, Quat rotation, Vec3 halfExtents, Colour) override {
    boxes.push_back({centre, rotation, halfExtents});
  }
};

// The tolerance is inclusive and limits the distance between the points, not the error on each
// axis.
inline ::testing::AssertionResult near(Vec3 a, Vec3 b, float tolerance) {
  if (math::distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within "
                                       << tolerance << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace engine::test
