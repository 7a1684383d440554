#include <gtest/gtest.h>

#include <string>

#include "game/LevelRun.h"
#include "tests/window/LevelWindow.h"

namespace engine::test {
namespace {

bool gold(Rgb c) { return c.r > 200 && c.g > 140 && c.b < 110; }

int countIn(const LevelWindow& w, const LevelWindow::Box& b, bool (*what)(Rgb)) {
  int n = 0;
  for (int y = static_cast<int>(b.min.y); y < static_cast<int>(b.max().y); ++y) {
    for (int x = static_cast<int>(b.min.x); x < static_cast<int>(b.max().x); ++x)
      n += what(w.rig.atPixel(x, y));
  }
  return n;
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

}  // namespace engine::test
