#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/WatchVideo.h"
#include "content/HelpLine.h"
#include "content/MenuScene.h"
#include "core/World.h"
#include "game/GuiManager.h"
#include "game/MenuItems.h"
#include "input/Input.h"
#include "os/Screen.h"
#include "os/UtcClock.h"
#include "prefs/PrefsStore.h"
#include "tests/game/LevelRig.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Gui.h"
#include "ui/Text.h"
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
    engine::utcClock(*world).setFixed(std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} +
                                      std::chrono::hours{10});
    engine::screen(*world).setSize(1280, 720);
    engine::GameObject& widgets = world->createObject("ScreenWidgets");
    world->dontDestroyOnLoad(widgets);
    widgets.addComponent<WidgetPainter>();
    world->scenes().add(content::kMenuScene, content::buildMenuScene);
    world->loadScene(content::kMenuScene);
    frames(2);
  }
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

// Captions that follow the game: locks on closed tiles and modes with what opens them, guns' buy
// buttons with the price and a coin (the card above names the gun), greyed while the balance is
// short (still pressable, to say why), the video bonus or the time until the next one.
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

  EXPECT_EQ(menu.button("buyGun0").caption, "300");
  EXPECT_EQ(menu.button("buyGun0").mark, Button::Mark::Coin);
  EXPECT_TRUE(menu.button("buyGun0").greyed);
  EXPECT_TRUE(menu.button("buyGun0").interactable);
  engine::prefs(*menu.world).setInt("coins", 1000);
  engine::prefs(*menu.world).setInt("mode2", 11);
  menu.frames(1);
  // The balance shows at once, set from outside the menu as it was (the console's prefs set).
  EXPECT_EQ(menu.world->find("totalCoins")->getComponent<engine::Text>()->text, "1000");
  EXPECT_FALSE(menu.button("buyGun1").greyed);
  EXPECT_TRUE(menu.button("buyGun2").greyed);
  // Out of reach, the whole card is dimmed; within reach, or owned, it shows bright.
  auto card = [&](const char* name) {
    return menu.world->findIncludingInactive(name)->getComponent<engine::CanvasGroup>()->alpha;
  };
  EXPECT_EQ(card("gun1"), 1.0f);
  EXPECT_LT(card("gun2"), 0.7f);
  engine::prefs(*menu.world).setInt("gun2", 1);
  menu.world->findObjectOfType<hunt::GuiManager>()->Guns[2]->UpdateItem();
  menu.frames(1);
  EXPECT_EQ(card("gun2"), 1.0f);
  EXPECT_EQ(menu.button("buyGun6").caption, "8000");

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
  engine::UtcClock& clock = engine::utcClock(*menu.world);
  clock.setFixed(clock.now() + std::chrono::seconds{2});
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

// The level's help names the controls of the device in use, switching on the next frame after
// the other kind is used: mouse and keys, or the stick, drags and on-screen buttons of a touch
// screen (no stick where the level hides it, from level 11 on).
TEST(Captions, TheHelpLineNamesTheControlsOfTheDeviceInUse) {
  struct Case {
    int level;
    engine::Input::Device device;
    const char* line;
  } cases[] = {
      {1, engine::Input::Device::None, content::HelpLine::kKeys},
      {1, engine::Input::Device::Touch, content::HelpLine::kTouch},
      {1, engine::Input::Device::KeyboardMouse, content::HelpLine::kKeys},
      {11, engine::Input::Device::Touch, content::HelpLine::kTouchNoStick},
      {11, engine::Input::Device::Controller, content::HelpLine::kKeys},
  };
  for (const Case& c : cases) {
    hunt::test::LevelRig level(c.level);
    ASSERT_TRUE(level.visible("helptext")) << c.level;
    level.world->service<engine::Input>().noteDevice(c.device);
    level.frames(1);
    EXPECT_EQ(level.text("helpLine"), c.line) << c.level << " " << static_cast<int>(c.device);
  }
  // One game switching back and forth.
  hunt::test::LevelRig level(1);
  engine::Input& input = level.world->service<engine::Input>();
  input.noteDevice(engine::Input::Device::Touch);
  level.frames(1);
  EXPECT_EQ(level.text("helpLine"), content::HelpLine::kTouch);
  input.noteDevice(engine::Input::Device::KeyboardMouse);
  level.frames(1);
  EXPECT_EQ(level.text("helpLine"), content::HelpLine::kKeys);
}
