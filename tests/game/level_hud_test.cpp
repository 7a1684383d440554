#include <gtest/gtest.h>

#include <string>

#include "content/Captions.h"
#include "feedback/HurtFlash.h"
#include "fps/PlayerArsenal.h"
#include "fps/WeaponUnit.h"
#include "game/LevelHud.h"
#include "os/Screen.h"
#include "tests/game/LevelRig.h"
#include "tests/support/AllocationCounter.h"
#include "ui/FillBar.h"
#include "ui/Gui.h"
#include "ui/WidgetPainter.h"

using hunt::LevelHud;
using hunt::test::LevelRig;

namespace {

// A level whose widgets are painted each frame, as the window does.
struct PaintedLevel : LevelRig {
  explicit PaintedLevel(int level) : LevelRig(level) {
    engine::GameObject& widgets = world->createObject("ScreenWidgets");
    world->dontDestroyOnLoad(widgets);
    widgets.addComponent<engine::WidgetPainter>();
    frames(1);
  }
  LevelHud& hud() { return *world->findObjectOfType<LevelHud>(true); }
  engine::FillBar& bar() {
    return *world->findIncludingInactive("healthBar")->getComponent<engine::FillBar>();
  }
  engine::WeaponUnit& weapon() { return *world->findObjectOfType<engine::PlayerArsenal>()->currentWeapon(); }
  // The reload cue's words, or empty while it is hidden.
  std::string cue() { return visible("reloadTxt") ? text("reloadTxt") : std::string(); }
};

}  // namespace

// Health shows as a bar and a number that follow each hurt, the bar's colour warning as it runs low.
TEST(LevelHud, HealthShowsAsABarAndANumberThatFollowEachHurt) {
  PaintedLevel level(2);
  EXPECT_EQ(level.text("healthTxt"), "100");
  EXPECT_FLOAT_EQ(level.bar().fill, 1.0f);
  const LevelHud& hud = level.hud();
  const struct {
    float hurt;
    const char* shown;
    float fill;
    engine::Vec4 colour;
  } steps[] = {
      {30.0f, "70", 0.7f, hud.healthyColour},
      {25.5f, "45", 0.445f, hud.woundedColour},  // a part point shows as the whole one it is in
      {25.0f, "20", 0.195f, hud.criticalColour},
  };
  float left = 100.0f;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.shown);
    left -= step.hurt;
    level.player().applyDamage(step.hurt, nullptr, true);
    level.frames(1);
    EXPECT_EQ(level.text("healthTxt"), step.shown);
    EXPECT_NEAR(level.bar().fill, step.fill, 1e-4f);
    EXPECT_EQ(level.bar().colour, step.colour);
    EXPECT_FLOAT_EQ(hud.health(), left);
  }
}

// The held weapon's name as the player reads it (never its object's name), its magazine and the
// rounds carried besides it, following a weapon switch, shots and a reload.
TEST(LevelHud, AmmunitionShowsTheMagazineAndReserveUnderTheWeaponsName) {
  PaintedLevel level(2);
  level.prefs().setInt("gun0", 1);
  level.start(2);
  level.frames(1);
  auto* arsenal = level.world->findObjectOfType<engine::PlayerArsenal>();
  ASSERT_EQ(arsenal->selectedSlot(), 2);
  EXPECT_EQ(level.text("weaponTxt"), content::gunName(0)) << "the shop's name of gun 0";
  EXPECT_EQ(level.text("ammoTxt"), "30 / 360");
  ASSERT_TRUE(arsenal->select(1));
  level.frames(1);
  EXPECT_EQ(level.text("weaponTxt"), "REVOLVER");
  EXPECT_EQ(level.text("ammoTxt"), "12 / 144");
  EXPECT_EQ(level.hud().weapon(), "REVOLVER");

  engine::WeaponUnit& revolver = level.weapon();
  level.frames(10);                                                            // ready to fire
  ASSERT_TRUE(revolver.Fire({0.0f, 500.0f, 0.0f}, {0.0f, 1.0f, 0.0f}).fired);  // into the sky
  level.frames(1);
  EXPECT_EQ(level.text("ammoTxt"), "11 / 144");
  revolver.Reload();
  level.frames(static_cast<int>(revolver.reloadSeconds / 0.1f) + 2);
  EXPECT_EQ(level.text("ammoTxt"), "12 / 143");
  EXPECT_EQ(level.hud().ammo(), 12);
  EXPECT_EQ(level.hud().reserve(), 143);
}

// The cue under the crosshair asks for a reload while the magazine runs low or empty, says so
// while the reload runs and when nothing is left to load, and goes with the in-play display.
TEST(LevelHud, TheReloadCueAsksWhenLowShowsTheReloadAndSaysWhenNothingIsLeft) {
  const struct {
    const char* what;
    int ammo, reserve;
    bool reload;  // start a reload
    const char* cue;
  } cases[] = {
      {"a full magazine", 12, 144, false, ""},       {"a quarter left", 3, 144, false, "RELOAD"},
      {"more than a quarter", 4, 144, false, ""},    {"empty", 0, 144, false, "RELOAD"},
      {"reloading", 2, 144, true, "RELOADING"},      {"nothing left at all", 0, 0, false, "NO AMMO"},
      {"low with nothing to load", 2, 0, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PaintedLevel level(2);
    engine::WeaponUnit& weapon = level.weapon();
    weapon.ammo = c.ammo;
    weapon.reserveAmmo = c.reserve;
    if (c.reload) weapon.Reload();
    level.frames(1);
    EXPECT_EQ(level.cue(), c.cue);
    EXPECT_EQ(level.hud().cue(), c.cue);
    EXPECT_EQ(level.hud().reloading(), c.reload);
    if (*c.cue) {
      ASSERT_TRUE(level.press("pause"));
      level.frames(1);
      EXPECT_EQ(level.cue(), "") << "hidden behind the pause panel";
      ASSERT_TRUE(level.press("resume"));
      level.frames(1);
      EXPECT_EQ(level.cue(), c.cue) << "back with the display";
    }
  }
}

// The red edge comes with a hurt and fades on the real clock; a level start shows none.
TEST(LevelHud, AHurtFlashesTheEdgeRedAndItFadesOut) {
  PaintedLevel level(2);
  const hunt::HurtFlash& flash = *level.world->findObjectOfType<hunt::HurtFlash>();
  EXPECT_EQ(flash.strength(), 0.0f);
  level.player().applyDamage(30.0f, nullptr, true);
  level.frames(1);
  const float first = flash.strength();
  EXPECT_GT(first, 0.7f);
  auto redEdges = [&] {
    int n = 0;
    for (const engine::GuiDrawn& d : level.world->service<engine::Gui>().drawn()) {
      if (d.kind == engine::GuiDrawn::Kind::Rect && d.colour.r > 0.8f && d.colour.g < 0.1f &&
          d.colour.a > 0.0f)
        ++n;
    }
    return n;
  };
  EXPECT_EQ(redEdges(), 4);
  level.frames(2);
  EXPECT_LT(flash.strength(), first) << "fading";
  level.frames(5);  // 0.8 s at 0.1 s a frame
  EXPECT_EQ(flash.strength(), 0.0f);
  EXPECT_EQ(redEdges(), 0);
}

// Hurts, shots, reloads and the flash change what the display shows every frame without a heap
// allocation once its texts have their room.
TEST(LevelHud, ChangingFramesAllocateNothing) {
  PaintedLevel level(2);
  engine::WeaponUnit& weapon = level.weapon();
  level.frames(20);
  const std::size_t before = engine::test::allocationCount();
  for (int i = 0; i < 30; ++i) {
    level.player().hitPoints = 100.0f - static_cast<float>(i);
    if (i % 3 == 0) level.player().applyDamage(0.5f, nullptr, true);
    weapon.ammo = 12 - (i % 12);
    weapon.reserveAmmo = 144 - i;
    level.frames(1);
  }
  EXPECT_EQ(engine::test::allocationCount() - before, 0u);
  EXPECT_NE(level.text("ammoTxt"), "12 / 144");
}
