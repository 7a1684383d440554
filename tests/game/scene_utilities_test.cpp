/*
 * Checks the small components that hand one scene over to the next, keep an object across loads or
 * hold it in place. SceneRig supplies a world with two nearly empty scenes and a clock that moves
 * 0.1 s a frame, so delays are counted in frames. Each test adds a component, runs frames and
 * looks at the scene index, a handle or a transform.
 */
#include <gtest/gtest.h>

#include "core/World.h"
#include "game/SceneUtilities.h"

using namespace hunt;

namespace {
struct SceneRig {
  std::unique_ptr<engine::World> world =
      std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.1));
  SceneRig() {
    world->scenes().add(0, [](engine::World& w) { w.createObject("start"); });
    world->scenes().add(1, [](engine::World& w) { w.createObject("menu"); });
    // The load is followed by a frame, so each test begins with scene 0 already in place.
    world->loadScene(0);
    world->runFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->runFrame();
  }
};
}  // namespace

TEST(SceneUtilities, LoadAndAAAOpenTheMenuAfterTwoAndThreeSeconds) {
  struct Case {
    const char* name;
    bool useAAA;
    int framesBefore;  // frames after the start frame that stay in scene 0
  };
  for (Case c : {Case{"Load", false, 19}, Case{"AAA", true, 29}}) {
    SCOPED_TRACE(c.name);
    SceneRig rig;
    engine::GameObject& o = rig.world->createObject("loader");
    if (c.useAAA) {
      o.addComponent<AAA>();
    } else {
      o.addComponent<Load>();
    }
    // The first frame starts the component and the rest count time: 19 frames make 1.9 s, and the
    // next one reaches 2.0 s and opens the menu. For AAA, 29 make 2.9 s.
    rig.frames(1 + c.framesBefore);
    EXPECT_EQ(rig.world->sceneIndex(), 0);
    rig.frames(1);
    EXPECT_EQ(rig.world->sceneIndex(), 1);
  }
}

TEST(SceneUtilities, HandOverHoldsAtTimeScaleZeroAndDiesWithItsScene) {
  SceneRig rig;
  rig.world->createObject("loader").addComponent<Load>();
  rig.world->setTimeScale(0.0f);
  // Ten seconds of frames, far beyond the two-second delay, pass without the scaled time moving.
  rig.frames(100);
  EXPECT_EQ(rig.world->sceneIndex(), 0);

  rig.world->setTimeScale(1.0f);
  rig.world->loadScene(0);  // a reload ends the pending request with its component
  rig.frames(1);
  // With the reload's frame this is over four seconds, so a request that had outlived its
  // component would have opened the menu by now.
  rig.frames(40);
  EXPECT_EQ(rig.world->sceneIndex(), 0);
}

TEST(SceneUtilities, DontDestroyKeepsItsObjectAcrossLoads) {
  SceneRig rig;
  engine::GameObject& keeper = rig.world->createObject("keeper");
  keeper.addComponent<DontDestroy>();
  keeper.addComponent<DontDestory>();
  // A handle is tested at the end instead of the reference, which could not tell whether the
  // object had been destroyed.
  engine::Handle<engine::GameObject> handle(keeper);
  rig.frames(1);
  rig.world->loadScene(1);
  rig.frames(1);
  rig.world->loadScene(0);
  rig.frames(1);
  EXPECT_TRUE(handle);
}

TEST(SceneUtilities, UpdatePosPinsThePositionItHadWhenItStarted) {
  SceneRig rig;
  engine::GameObject& o = rig.world->createObject("pinned");
  o.transform().setPosition({1, 2, 3});
  o.addComponent<UpdatePos>();
  o.transform().setPosition({4, 5, 6});  // before its start: this becomes the pinned position
  rig.frames(1);
  // Moved after its start, so the next frame has to put it back at {4, 5, 6}.
  o.transform().setPosition({9, 9, 9});
  o.transform().setEulerAngles({0, 45, 0});
  rig.frames(1);
  EXPECT_FLOAT_EQ(o.transform().position().x, 4.0f);
  EXPECT_FLOAT_EQ(o.transform().position().z, 6.0f);
  EXPECT_NEAR(o.transform().eulerAngles().y, 45.0f, 1e-3f);  // rotation stays free
}
