/*
 * Checks scene loading: a builder function is registered under an index, loadScene() requests it,
 * and the switch takes place at the end of the frame that follows. The old scene therefore runs
 * that frame in full before its objects are destroyed and the new ones created. Tests must step
 * the world once after a request before they look for the result.
 */
#include <gtest/gtest.h>

#include "tests/core/TestWorld.h"

using namespace engine;
using engine::test::HookRecorder;
using engine::test::TestWorld;
using Journal = std::vector<std::string>;

namespace {
// Finds its partner in its creation hook: only works when the whole scene exists by then.
class FindsPartner : public Component {
 public:
  void onCreate() override { partner = world().find("partner"); }
  GameObject* partner = nullptr;
};

struct SceneFixture {
  TestWorld t;
  // The builders capture this and run only when their scene loads, so the fixture must stay alive
  // and in place until then.
  SceneFixture() {
    t.world->scenes().add(
        0, [this](World& w) { w.createObject("loader").addComponent<HookRecorder>(t, "loader"); });
    t.world->scenes().add(1, [this](World& w) {
      // Created ahead of the partner on purpose: a creation hook run as soon as the component is
      // added would find nothing.
      w.createObject("seeker").addComponent<FindsPartner>();
      w.createObject("partner").addComponent<HookRecorder>(t, "partner");
    });
  }
};
}  // namespace

TEST(Scenes, LoadHappensAtTheEndOfTheFrameAndSetsTheIndex) {
  SceneFixture f;
  // The index is -1 until a first scene has loaded.
  EXPECT_EQ(f.t.world->sceneIndex(), -1);
  ASSERT_TRUE(f.t.world->loadScene(0));
  EXPECT_EQ(f.t.world->find("loader"), nullptr);
  f.t.frames(1);
  EXPECT_EQ(f.t.world->sceneIndex(), 0);
  EXPECT_NE(f.t.world->find("loader"), nullptr);
  // Create and enable belong to the loading frame; start comes first in the next one.
  EXPECT_EQ(f.t.journal, (Journal{"loader.create", "loader.enable"}));
  f.t.journal.clear();
  f.t.frames(1);
  EXPECT_EQ(f.t.journal.front(), "loader.start");
}

TEST(Scenes, LoadKeepsMarkedObjectsAndDestroysTheRest) {
  SceneFixture f;
  f.t.world->loadScene(0);
  f.t.frames(2);
  GameObject& keeper = f.t.world->createObject("keeper");
  // Added under the keeper before it is marked, and not marked itself: it must survive through its
  // root.
  GameObject& kept = f.t.world->createObject("kept child", &keeper.transform());
  f.t.world->dontDestroyOnLoad(keeper);
  GameObject& child = f.t.world->createObject("child", &keeper.transform());
  LogCapture log;
  f.t.world->dontDestroyOnLoad(child);  // not a root: refused
  EXPECT_TRUE(log.contains(LogLevel::Warning, "root"));
  Handle<GameObject> loader(f.t.world->find("loader"));
  Handle<GameObject> keptHandle(kept);
  f.t.journal.clear();

  f.t.world->loadScene(1);
  f.t.frames(1);
  EXPECT_FALSE(loader);
  EXPECT_TRUE(keptHandle);
  EXPECT_EQ(f.t.world->sceneIndex(), 1);
  // The old scene still runs its frame; it goes at the end of it.
  EXPECT_EQ(f.t.journal, (Journal{"loader.update", "loader.late", "loader.gui", "loader.disable",
                                  "loader.destroy", "partner.create", "partner.enable"}));
}

TEST(Scenes, CreationHooksRunOnceTheWholeSceneExists) {
  SceneFixture f;
  f.t.world->loadScene(1);
  f.t.frames(1);
  auto* seeker = f.t.world->find("seeker")->getComponent<FindsPartner>();
  EXPECT_EQ(seeker->partner, f.t.world->find("partner"));
}

TEST(Scenes, LevelAgeRestartsAtEachLoad) {
  SceneFixture f;
  // Puts the world's clock at half a second before the load, so that level age and game time can
  // be told apart.
  f.t.frames(30);
  f.t.world->loadScene(0);
  f.t.frames(1);
  EXPECT_FLOAT_EQ(f.t.world->time().levelAge, 0.0f);
  f.t.frames(6);
  // Six frames of 1/60 s since the load make 0.1 s. Game time counts all of them: 30 + 1 + 6 = 37
  // frames.
  EXPECT_NEAR(f.t.world->time().levelAge, 0.1f, 1e-5f);
  EXPECT_NEAR(f.t.world->time().now, 37.0f / 60.0f, 1e-5f);
}

TEST(Scenes, UnknownIndexIsRefusedWithAWarning) {
  SceneFixture f;
  LogCapture log;
  EXPECT_FALSE(f.t.world->loadScene(7));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "no scene 7"));
  // A refused request must leave nothing pending, so the index is read again after a frame.
  f.t.frames(1);
  EXPECT_EQ(f.t.world->sceneIndex(), -1);
}

TEST(Scenes, QuitIsRequestedAndLogged) {
  SceneFixture f;
  LogCapture log;
  EXPECT_FALSE(f.t.world->quitRequested());
  f.t.world->quit();
  EXPECT_TRUE(f.t.world->quitRequested());
  EXPECT_TRUE(log.contains("quit"));
}
