#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "nav/NavMesh.h"
#include "nav/Navigation.h"
#include "nav/SceneNavGeometry.h"
#include "physics/BoxCollider.h"
#include "tests/core/TestWorld.h"
#include "tests/nav/NavTestLevel.h"

using namespace engine;

namespace {
BoxCollider& box(World& world, const char* name, Vec3 centre, Vec3 size) {
  GameObject& o = world.createObject(name);
  o.transform().setPosition(centre);
  auto& collider = o.addComponent<BoxCollider>();
  collider.setSize(size);
  return collider;
}
}  // namespace

TEST(SceneNavGeometry, TheMeshComesFromTheScenesWalkableAndObstacleColliders) {
  test::TestWorld t;
  box(*t.world, "ground", {0, -0.5f, 0}, {40, 1, 40}).walkable = true;
  box(*t.world, "house", test::kBoxCenter, test::kBoxSize).obstacle = true;
  box(*t.world, "unmarked", {12, 1, 12}, {2, 2, 2});  // neither: not part of the mesh
  t.frames(1);

  NavGeometry geometry = collectSceneNavGeometry(*t.world);
  EXPECT_EQ(geometry.volumes.size(), 1u);  // the house, so its sealed floor is carved out
  std::filesystem::path cache =
      std::filesystem::temp_directory_path() / ("hunt-scene-nav-" + std::to_string(::getpid()));
  Navigation& nav = engine::navigation(*t.world);
  ASSERT_TRUE(nav.buildOrLoad(geometry, test::smallLevelSettings(), cache));
  const NavMesh* mesh = nav.mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->isOnMesh({-15, 0, 0}));
  EXPECT_FALSE(mesh->isOnMesh({0, 0, 0}));         // inside the house
  EXPECT_FALSE(mesh->isOnMesh({0, 3, 0}));         // on its roof: an obstacle is not ground
  EXPECT_TRUE(mesh->isOnMesh({12, 0, 12}));        // the unmarked box is no obstacle
  EXPECT_FALSE(mesh->isOnMesh({-15, 0.5f, -21}));  // off the ground's edge

  // Loading the same scene again takes the bake.
  ASSERT_TRUE(nav.buildOrLoad(collectSceneNavGeometry(*t.world), test::smallLevelSettings(), cache));
  EXPECT_EQ(nav.buildCount(), 1);
  EXPECT_EQ(nav.loadCount(), 1);
  std::filesystem::remove_all(cache);
}
