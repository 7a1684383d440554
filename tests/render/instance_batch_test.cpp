#include <gtest/gtest.h>

#include <memory>

#include "core/World.h"
#include "render/InstanceBatch.h"
#include "render/MeshKit.h"
#include "render/SceneDrawings.h"
#include "render/SceneView.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

Mat4 at(float x) { return glm::translate(Mat4(1.0f), Vec3{x, 0.0f, 0.0f}); }

// A batch holds what it was built to hold and no more, and says when its instances changed.
TEST(InstanceBatch, HoldsItsCapacityAndCountsItsChanges) {
  World world{std::make_unique<ManualClock>()};
  auto& batch = world.createObject("Trees").addComponent<InstanceBatch>(meshkit::box(), 3);
  EXPECT_EQ(batch.capacity(), 3u);
  EXPECT_EQ(batch.mesh().indices.size(), 36u);
  const std::uint32_t empty = batch.version();
  std::size_t before = test::allocationCount();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(batch.add(at(static_cast<float>(i)), {0.5f, 1.0f, 0.5f, 1.0f}));
  EXPECT_EQ(test::allocationCount() - before, 0u) << "room for every instance was made up front";
  const std::uint32_t full = batch.version();
  EXPECT_NE(full, empty);
  EXPECT_FALSE(batch.add(at(9.0f), Vec4(1.0f))) << "full";
  EXPECT_EQ(batch.instances().size(), 3u);
  EXPECT_EQ(batch.version(), full) << "a refused instance changes nothing";
  EXPECT_FLOAT_EQ(batch.instances()[2].model[3].x, 2.0f);
  EXPECT_FLOAT_EQ(batch.instances()[0].colour.r, 0.5f);
  batch.clear();
  EXPECT_TRUE(batch.instances().empty());
  EXPECT_NE(batch.version(), full);
}

// The view lists each batch that shows: on an active object, enabled, with something in it,
// whether or not a game's drawing is registered; whatever the number of instances it is one entry.
TEST(InstanceBatch, TheViewListsTheBatchesThatShow) {
  World world{std::make_unique<ManualClock>()};
  world.service<SceneDrawings>();
  auto make = [&](const char* name, std::size_t instances) -> InstanceBatch& {
    auto& b = world.createObject(name).addComponent<InstanceBatch>(meshkit::cone(6), 5000);
    for (std::size_t i = 0; i < instances; ++i) b.add(at(static_cast<float>(i)), Vec4(1.0f));
    return b;
  };
  const InstanceBatch& shown = make("Shown", 5000);
  make("Empty", 0);
  make("Hidden", 10).gameObject().setActive(false);
  make("Disabled", 10).setEnabled(false);
  GameObject& parent = world.createObject("Group");
  make("Child", 10).transform().setParent(&parent.transform());
  parent.setActive(false);
  SceneView view;
  world.runFrame();
  view.gather(world, 1.0f);
  ASSERT_EQ(view.batches().size(), 1u);
  EXPECT_EQ(view.batches()[0], &shown);
  std::size_t total = 0;
  for (std::size_t k = 0; k < kMeshKindCount; ++k) total += view.instances(static_cast<MeshKind>(k)).size();
  EXPECT_EQ(total, 0u) << "a batch's instances are not copied into the view";
  std::size_t before = test::allocationCount();
  for (int i = 0; i < 5; ++i) view.gather(world, 1.0f);
  EXPECT_EQ(test::allocationCount() - before, 0u);
  parent.setActive(true);
  view.gather(world, 1.0f);
  EXPECT_EQ(view.batches().size(), 2u);
}

}  // namespace
}  // namespace engine
