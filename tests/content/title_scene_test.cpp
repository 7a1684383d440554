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
  FirstScreen(int scene, int width, int height) {
    engine::GameObject& widgets = world->createObject("ScreenWidgets");
    world->dontDestroyOnLoad(widgets);
    widgets.addComponent<engine::WidgetPainter>();
    engine::screen(*world).setSize(width, height);
    content::registerScenes(*world);
    world->loadScene(scene);
    world->runFrame();
    world->runFrame();
    view.gather(*world, static_cast<float>(width) / static_cast<float>(height));
  }
};

}  // namespace

// The loading screen and the menu stand before a hunting scene drawn by the renderer like a level,
// from a fixed camera: the level's ground, dinosaurs in view and scenery, with the game's title
// large near the top; a phone held upright sees the dinosaurs too.
TEST(TitleScene, TheFirstScreensShowTheTitleOverTheGroundWithDinosaursInView) {
  struct Case {
    int scene, width, height;
  } cases[] = {{content::kLoadingScene, 1280, 720},
               {content::kMenuScene, 1280, 720},
               {content::kMenuScene, 2400, 1080},
               {content::kMenuScene, 1080, 2400}};
  for (const Case& c : cases) {
    const int scene = c.scene;
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    FirstScreen s(scene, c.width, c.height);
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
      seen += p.z > 0.0f && p.x > 0.0f && p.x < w && p.y > 0.0f && p.y < h;
    }
    EXPECT_EQ(seen, 3) << scene << " at " << c.width << "x" << c.height;

    bool title = false;
    for (const engine::GuiDrawn& d : s.world->service<engine::Gui>().drawn()) {
      // Large, in the upper part of the screen, over the middle where the menu's buttons begin.
      title = title || (d.kind == engine::GuiDrawn::Kind::Text && d.text == "HUNT" && d.size.y > h * 0.05f &&
                        d.min.y + d.size.y < h * 0.45f);
    }
    EXPECT_TRUE(title) << scene;
  }
}
