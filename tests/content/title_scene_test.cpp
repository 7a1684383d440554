#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/LoadingScene.h"
#include "content/MenuScene.h"
#include "content/Scenes.h"
#include "core/World.h"
#include "os/Screen.h"
#include "render/Camera.h"
#include "render/SceneView.h"
#include "ui/Gui.h"
#include "ui/WidgetPainter.h"

namespace {

// The first screens as the window shows them: the scene drawn from its camera, the widgets over it.
struct FirstScreen {
  std::unique_ptr<engine::World> world =
      std::make_unique<engine::World>(std::make_unique<engine::ManualClock>());
  engine::SceneView view;
  explicit FirstScreen(int scene) {
    engine::GameObject& widgets = world->createObject("ScreenWidgets");
    world->dontDestroyOnLoad(widgets);
    widgets.addComponent<engine::WidgetPainter>();
    engine::screen(*world).setSize(1280, 720);
    content::registerScenes(*world);
    world->loadScene(scene);
    world->runFrame();
    world->runFrame();
    view.gather(*world, 1280.0f / 720.0f);
  }
};

}  // namespace

// The loading screen and the menu stand before a hunting scene drawn by the renderer like a level,
// from a fixed camera: the level's ground, dinosaurs in view and scenery, with the game's title
// large near the top.
TEST(TitleScene, TheFirstScreensShowTheTitleOverTheGroundWithDinosaursInView) {
  for (int scene : {content::kLoadingScene, content::kMenuScene}) {
    FirstScreen s(scene);
    ASSERT_NE(engine::Camera::main(*s.world), nullptr) << scene;
    ASSERT_TRUE(s.view.camera().present) << scene;
    EXPECT_FALSE(s.view.terrain().empty()) << scene;
    EXPECT_FALSE(s.view.instances(engine::MeshKind::Cone).empty()) << scene << ": trees";
    // Each dinosaur stands in front of the camera and inside its view.
    const engine::Camera& camera = *engine::Camera::main(*s.world);
    int seen = 0;
    for (const char* name : {"TitleTrex", "TitleTriceratops", "TitleRaptor"}) {
      const engine::GameObject* dino = s.world->find(name);
      ASSERT_NE(dino, nullptr) << name;
      const engine::Vec3 p = camera.worldToScreenPoint(dino->transform().position());
      seen += p.z > 0.0f && p.x > 0.0f && p.x < 1280.0f && p.y > 0.0f && p.y < 720.0f;
    }
    EXPECT_EQ(seen, 3) << scene;

    bool title = false;
    for (const engine::GuiDrawn& d : s.world->service<engine::Gui>().drawn()) {
      title = title || (d.kind == engine::GuiDrawn::Kind::Text && d.text == "HUNT" && d.size.y > 60.0f &&
                        d.min.y + d.size.y < 720.0f * 0.35f);
    }
    EXPECT_TRUE(title) << scene;
  }
}
