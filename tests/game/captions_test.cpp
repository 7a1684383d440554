#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/WatchVideo.h"
#include "content/MenuScene.h"
#include "core/World.h"
#include "game/GuiManager.h"
#include "os/Screen.h"
#include "os/UtcClock.h"
#include "prefs/PrefsStore.h"
#include "tests/game/LevelRig.h"
#include "ui/Button.h"
#include "ui/Gui.h"
#include "ui/UiLookup.h"
#include "ui/WidgetPainter.h"

namespace {
using engine::Button;
using engine::WidgetPainter;

// The menu as the window paints it, on a manual clock of 0.1 s per frame.
struct PaintedMenu {
  std::unique_ptr<engine::World> world =
      std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.1));
  PaintedMenu() {
    engine::UtcClock::setFixed(std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} +
                               std::chrono::hours{10});
    engine::screen(*world).setSize(1280, 720);
    engine::GameObject& widgets = world->createObject("ScreenWidgets");
    world->dontDestroyOnLoad(widgets);
    widgets.addComponent<WidgetPainter>();
    world->scenes().add(content::kMenuScene, content::buildMenuScene);
    world->loadScene(content::kMenuScene);
    frames(2);
  }
  ~PaintedMenu() { engine::UtcClock::reset(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->runFrame();
  }
  Button& button(const char* name) {
    Button* b = engine::findButton(*world, name);
    EXPECT_NE(b, nullptr) << name;
    return *b;
  }
  // Shows one of the menu's screens alone, as its buttons would.
  void showOnly(const char* panel) {
    for (const char* p : {"mainpanel", "modepanel", "LevelPanel1", "LevelPanel2", "LevelPanel3",
                          "WeaponsPanel", "insufficientCoins", "popUpCantPlayMode2_3Panel", "ExitPanel"}) {
      world->findIncludingInactive(p)->setActive(std::string(p) == panel);
    }
    frames(1);
  }
};

// The name spelled out as the painter used to show it, when that takes more than one word.
std::string spelledName(const std::string& name) {
  std::array<char, 64> out{};
  std::size_t n = WidgetPainter::captionFromName(name.c_str(), out);
  std::string spelled(out.data(), n);
  return spelled.find(' ') == std::string::npos ? std::string() : spelled;
}

void expectEveryButtonCaptioned(engine::World& world) {
  std::vector<Button*> buttons;
  engine::collectButtons(world, buttons);
  ASSERT_FALSE(buttons.empty());
  for (Button* b : buttons) {
    const std::string& name = b->gameObject().name();
    EXPECT_FALSE(b->caption.empty()) << name;
    EXPECT_NE(b->caption, name);
    if (std::string spelled = spelledName(name); !spelled.empty()) {
      EXPECT_NE(b->caption, spelled) << name;
    }
  }
}
}  // namespace

// Every button of the menu's and the level's panels reads what it does, never its object's
// name: "MODE BACK", "LEVEL BACK 1", "BUY GUN 0", "VEDIO BUT", "FAIL HOME" and the like.
TEST(Captions, EveryButtonOfEveryPanelReadsACaptionFromTheTable) {
  PaintedMenu menu;
  expectEveryButtonCaptioned(*menu.world);
  hunt::test::LevelRig level(1);
  expectEveryButtonCaptioned(*level.world);
}

// What the painter draws on each menu screen: the captions, and no button's spelled-out name.
TEST(Captions, NoMenuScreenDrawsAButtonsName) {
  PaintedMenu menu;
  std::vector<Button*> buttons;
  engine::collectButtons(*menu.world, buttons);
  std::set<std::string> names;
  for (Button* b : buttons) {
    if (std::string spelled = spelledName(b->gameObject().name()); !spelled.empty()) {
      names.insert(spelled);
    }
  }
  for (const char* panel : {"mainpanel", "modepanel", "LevelPanel1", "WeaponsPanel", "insufficientCoins",
                            "popUpCantPlayMode2_3Panel", "ExitPanel"}) {
    menu.showOnly(panel);
    int texts = 0;
    for (const engine::GuiDrawn& d : menu.world->service<engine::Gui>().drawn()) {
      if (d.kind != engine::GuiDrawn::Kind::Text) continue;
      ++texts;
      EXPECT_EQ(names.count(std::string(d.text)), 0u) << panel << " draws " << d.text;
    }
    EXPECT_GT(texts, 0) << panel;
  }
  menu.showOnly("modepanel");
  bool back = false;
  for (const engine::GuiDrawn& d : menu.world->service<engine::Gui>().drawn())
    back = back || d.text == "BACK";
  EXPECT_TRUE(back);
}

// Captions that follow the game: locks on closed tiles and modes with what opens them, guns with
// name and price greyed while the balance is short (still pressable, to say why), the video
// bonus or the time until the next one.
TEST(Captions, MenuCaptionsFollowProgressBalanceAndTheBonusCoolDown) {
  PaintedMenu menu;
  EXPECT_EQ(menu.button("level1").caption, "1");
  EXPECT_EQ(menu.button("level1").mark, Button::Mark::None);
  EXPECT_EQ(menu.button("level2").caption, "2");
  EXPECT_EQ(menu.button("level2").mark, Button::Mark::Lock);
  EXPECT_EQ(menu.button("mode1").caption, "EASY HUNT");
  EXPECT_EQ(menu.button("mode2").caption, "HARD HUNT - FINISH LEVEL 10");
  EXPECT_EQ(menu.button("mode2").mark, Button::Mark::Lock);
  EXPECT_EQ(menu.button("mode3").caption, "SNIPER HUNT - FINISH LEVEL 20");

  EXPECT_EQ(menu.button("buyGun0").caption, "PISTOL\n300");
  EXPECT_TRUE(menu.button("buyGun0").greyed);
  EXPECT_TRUE(menu.button("buyGun0").interactable);
  engine::prefs(*menu.world).setInt("coins", 1000);
  engine::prefs(*menu.world).setInt("mode2", 11);
  menu.frames(1);
  EXPECT_FALSE(menu.button("buyGun1").greyed);
  EXPECT_TRUE(menu.button("buyGun2").greyed);
  EXPECT_EQ(menu.button("buyGun6").caption, "ELITE SNIPER\n8000");

  // Mode 2 is unlocked by progress now, but still waits for a sniper rifle.
  menu.world->loadScene(content::kMenuScene);
  menu.frames(2);
  EXPECT_EQ(menu.button("mode2").caption, "HARD HUNT - NEEDS A SNIPER RIFLE");
  EXPECT_EQ(menu.button("mode2").mark, Button::Mark::Lock);
  engine::prefs(*menu.world).setInt("gun4", 1);
  menu.frames(1);
  EXPECT_EQ(menu.button("mode2").caption, "HARD HUNT");
  EXPECT_EQ(menu.button("mode2").mark, Button::Mark::None);

  EXPECT_EQ(menu.button("videoBonus").caption, "FREE 500 COINS");
  EXPECT_EQ(menu.button("videoBonus").mark, Button::Mark::Video);
  hunt::WatchVideo::Instance(*menu.world)->WatchSuccess();
  menu.frames(1);
  EXPECT_EQ(menu.button("videoBonus").caption, "NEXT BONUS IN 05:00");
  engine::UtcClock::setFixed(engine::UtcClock::now() + std::chrono::seconds{2});
  menu.frames(1);
  EXPECT_EQ(menu.button("videoBonus").caption, "NEXT BONUS IN 04:58");
  EXPECT_EQ(menu.button("videoBonus").mark, Button::Mark::None);
}

// The level's end panels: the video doubling is marked as a video.
TEST(Captions, TheLevelsButtonsSayWhatTheyDo) {
  hunt::test::LevelRig level(1);
  struct Case {
    const char* name;
    const char* caption;
  } cases[] = {{"vedioBut", "DOUBLE COINS"},
               {"failReplay", "REPLAY"},
               {"failHome", "MENU"},
               {"home", "MENU"},
               {"replay", "REPLAY"}};
  for (const Case& c : cases) {
    Button* b = engine::findButton(*level.world, c.name);
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(b->caption, c.caption);
  }
  EXPECT_EQ(engine::findButton(*level.world, "vedioBut")->mark, Button::Mark::Video);
}
