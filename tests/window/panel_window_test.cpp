#include <gtest/gtest.h>

#include <string>

#include "content/MenuScene.h"
#include "game/GuiManager.h"
#include "game/LevelRun.h"
#include "tests/window/LevelWindow.h"

namespace engine::test {
namespace {

bool gold(Rgb c) { return c.r > 200 && c.g > 140 && c.b < 110; }
// The title's pale yellow letters: never the sky (bluer) nor the grass (greener).
bool titleInk(Rgb c) { return c.r > 220 && c.g > 190 && c.b < c.r - 50 && c.g <= c.r; }

int countIn(const LevelWindow& w, const LevelWindow::Box& b, bool (*what)(Rgb)) {
  int n = 0;
  for (int y = static_cast<int>(b.min.y); y < static_cast<int>(b.max().y); ++y) {
    for (int x = static_cast<int>(b.min.x); x < static_cast<int>(b.max().x); ++x)
      n += what(w.rig.atPixel(x, y));
  }
  return n;
}
// The menu scene in the window, painted as the game paints its widgets.
void openMenu(WindowRig& rig) {
  GameObject& widgets = rig.world->createObject("ScreenWidgets");
  rig.world->dontDestroyOnLoad(widgets);
  widgets.addComponent<WidgetPainter>();
  rig.world->scenes().add(content::kMenuScene, content::buildMenuScene);
  rig.world->loadScene(content::kMenuScene);
  rig.frames(3);
}
}  // namespace

// Bitten to death with a kill made, the failed panel shows its coins as words, a gold coin and the
// number, inside the window, on a landscape screen, a phone held sideways and one held upright.
TEST(PanelWindow, TheFailedPanelShowsItsCoinsInWordsBesideAGoldCoin) {
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    LevelWindow w(width, height);
    ASSERT_TRUE(w.rig.ready()) << "no OpenGL 3.3 window under SDL_VIDEODRIVER=offscreen";
    hunt::LevelRun::of(*w.rig.world).score = 200;
    w.player().applyDamage(1000.0f, nullptr, true);
    w.rig.frames(3);
    ASSERT_NE(w.rig.world->find("failpanel"), nullptr) << "the failed panel is up";
    const LevelWindow::Box words = w.box("failCoinsLabel"), coin = w.box("failCoinsIcon"),
                           count = w.box("coinsFailed");
    for (const auto& b : {words, coin, count}) EXPECT_TRUE(inside(b, w.rig));
    EXPECT_GT(w.inkIn(words), 60) << "COINS EARNED";
    EXPECT_GT(countIn(w, coin, gold), static_cast<int>(coin.size.x * coin.size.y * 0.3f)) << "a gold coin";
    EXPECT_GT(w.inkIn(count), 15) << "200";
  }
}

// The menu's main screen in the offscreen window: the title's letters stand just over the play button
// on a landscape screen, a 4:3 one and a phone held upright, with no stretch of sky between.
TEST(PanelWindow, TheMenusTitleStandsJustOverItsButtons) {
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{800, 600}, std::pair{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    WindowRig rig(width, height);
    ASSERT_TRUE(rig.ready()) << "no OpenGL 3.3 window under SDL_VIDEODRIVER=offscreen";
    openMenu(rig);
    const UiFrame frame = WidgetPainter::screenFrame(screen(*rig.world));
    Vec2 min, size;
    ASSERT_TRUE(WidgetPainter::screenRectOf(*rig.world->find("play"), frame, min, size));
    const int playTop = static_cast<int>(min.y);
    int lowestInk = -1, inkAbove = 0;
    for (int y = 0; y < playTop; ++y) {
      for (int x = rig.width / 4; x < rig.width * 3 / 4; ++x) {
        if (titleInk(rig.atPixel(x, y))) {
          lowestInk = y;
          ++inkAbove;
        }
      }
    }
    ASSERT_GT(inkAbove, 200) << "the title's letters over the buttons";
    EXPECT_LT(static_cast<float>(playTop - lowestInk), 120.0f * frame.scale) << "at most 120 units of gap";
  }
}

// The quit question stands over the title's live scene, where the pale horizon runs behind it: its
// white letters keep a dark band of their own, at every window size.
TEST(PanelWindow, TheQuitQuestionReadsOverTheHorizon) {
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    WindowRig rig(width, height);
    ASSERT_TRUE(rig.ready()) << "no OpenGL 3.3 window under SDL_VIDEODRIVER=offscreen";
    openMenu(rig);
    auto* menu = rig.world->findObjectOfType<hunt::GuiManager>();
    ASSERT_NE(menu, nullptr);
    menu->exit();
    rig.frames(3);
    const UiFrame frame = WidgetPainter::screenFrame(screen(*rig.world));
    Vec2 min, size;
    ASSERT_TRUE(WidgetPainter::screenRectOf(*rig.world->find("exitQuestion"), frame, min, size));
    int dark = 0, bright = 0, all = 0;
    for (int y = static_cast<int>(min.y); y < static_cast<int>(min.y + size.y); ++y) {
      for (int x = static_cast<int>(min.x); x < static_cast<int>(min.x + size.x); ++x) {
        const Rgb c = rig.atPixel(x, y);
        const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        dark += luma < 90.0f;
        bright += luma > 200.0f;
        ++all;
      }
    }
    ASSERT_GT(all, 0);
    EXPECT_GT(dark, all / 2) << "a dark band behind the question";
    EXPECT_GT(bright, 40) << "its white letters";
  }
}

}  // namespace engine::test
