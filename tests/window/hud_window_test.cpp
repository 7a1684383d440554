#include <gtest/gtest.h>

#include <string>

#include "fps/PlayerCore.h"
#include "tests/window/LevelWindow.h"

namespace engine::test {
namespace {

bool green(Rgb c) { return c.g > c.r + 60 && c.g > c.b + 60; }
bool amber(Rgb c) { return c.r > 180 && c.g > 120 && c.b < 100; }
bool dark(Rgb c) { return c.r + c.g + c.b < 3 * 90 && !amber(c) && !green(c); }
bool redDominant(Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }
}  // namespace

// The health bar and the ammunition are drawn where the layout puts them, inside the window, at
// both sizes: the bar full and green, then shortened and amber after a hurt; the weapon's name and
// its rounds in white ink to the right of it.
TEST(HudWindow, TheHealthBarAndTheAmmunitionShowWhereTheyAreLaidOut) {
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    LevelWindow w(width, height);
    ASSERT_TRUE(w.rig.ready()) << "no OpenGL 3.3 window under SDL_VIDEODRIVER=offscreen";
    ASSERT_EQ(w.rig.width, width);
    const LevelWindow::Box bar = w.box("healthBar"), ammo = w.box("ammoTxt"), name = w.box("weaponTxt");
    for (const auto& [what, b] : {std::pair{"bar", bar}, std::pair{"ammo", ammo}, std::pair{"name", name}})
      EXPECT_TRUE(inside(b, w.rig)) << what;
    EXPECT_LT(bar.max().x, name.min.x);
    EXPECT_LE(name.max().x, ammo.min.x);
    EXPECT_TRUE(green(w.in(bar, 0.1f, 0.5f)));
    EXPECT_TRUE(green(w.in(bar, 0.9f, 0.5f))) << "full";
    EXPECT_GT(w.inkIn(ammo), 20) << "12 / 144";
    EXPECT_GT(w.inkIn(name), 20) << "REVOLVER";

    w.player().applyDamage(60.0f, nullptr, true);
    w.rig.frames(60);  // past the red edge
    EXPECT_TRUE(amber(w.in(bar, 0.1f, 0.5f)));
    EXPECT_TRUE(dark(w.in(bar, 0.7f, 0.5f))) << "40 of 100 left: the empty track";
  }
}

// A hurt colours the window's edges red, never its centre, and the red is gone once it fades.
TEST(HudWindow, AHurtReddensTheEdgesAndTheRedFades) {
  LevelWindow w(1280, 720);
  ASSERT_TRUE(w.rig.ready()) << "no OpenGL 3.3 window under SDL_VIDEODRIVER=offscreen";
  const struct {
    const char* where;
    float fx, fy;
  } edges[] = {
      {"left", 0.0f, 0.5f}, {"right", 1.0f, 0.5f}, {"bottom", 0.3f, 1.0f}, {"bottom left", 0.0f, 1.0f}};
  for (const auto& e : edges) EXPECT_FALSE(redDominant(w.rig.at(e.fx, e.fy))) << e.where << " before";

  w.player().applyDamage(30.0f, nullptr, true);
  w.rig.frames(2);
  for (const auto& e : edges) EXPECT_TRUE(redDominant(w.rig.at(e.fx, e.fy))) << e.where;
  EXPECT_FALSE(redDominant(w.rig.at(0.5f, 0.6f))) << "the centre";
  EXPECT_FALSE(redDominant(w.rig.at(0.35f, 0.45f)));

  w.rig.frames(60);  // a second on the manual clock
  for (const auto& e : edges) EXPECT_FALSE(redDominant(w.rig.at(e.fx, e.fy))) << e.where << " after";
}

}  // namespace engine::test
