/*
 * Lays out the menu and level scenes at several window sizes, without a real window, and checks
 * where things end up. Painted sets the screen and clock, loads a scene and runs frames; the tests
 * then compare widget rectangles from WidgetPainter with the window, with each other and with the
 * list of items the Gui has drawn. Rectangles are in window pixels with y growing downwards, and
 * the frame's scale turns interface units into pixels. Panels are switched with showOnly, which
 * runs a frame, so what was drawn has to be read after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/Captions.h"
#include "content/GunPictures.h"
#include "content/LevelScene.h"
#include "content/MenuScene.h"
#include "core/World.h"
#include "game/LevelRun.h"
#include "input/TouchControls.h"
#include "os/Screen.h"
#include "os/UtcClock.h"
#include "ui/Backdrop.h"
#include "ui/Button.h"
#include "ui/Gui.h"
#include "ui/Text.h"
#include "ui/UiLookup.h"
#include "ui/WidgetPainter.h"

namespace {
using engine::Button;
using engine::Screen;
using engine::Vec2;
using engine::WidgetPainter;

// The window and its safe-area insets, both in pixels; empty insets leave the whole window usable.
struct Size {
  int width, height;
  Screen::Insets safe;
};
// The window sizes a player meets, a phone's 20:9 both ways with its notch and home bar.
const Size kSizes[] = {
    {640, 360, {}},
    {1280, 720, {}},
    {1920, 1080, {}},
    {2400, 1080, {110, 0, 110, 50}},
    {1080, 2400, {0, 110, 0, 60}},
};

// A rectangle by its top left corner and size; max() is the corner at the bottom right.
struct Box {
  Vec2 min, size;
  Vec2 max() const { return min + size; }
};

// A world that paints its widgets headless, with one scene loaded.
struct Painted {
  // The manual clock makes each frame last 0.1 s whatever the machine's speed.
  std::unique_ptr<engine::World> world =
      std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.1));
  explicit Painted(const Size& size) {
    // With a fixed time of day, anything the scenes take from the clock is the same on every run.
    engine::utcClock(*world).setFixed(std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} +
                                      std::chrono::hours{10});
    // Size and safe area are set before any scene is loaded, so the first layout already uses
    // them.
    engine::screen(*world).setSize(size.width, size.height);
    engine::screen(*world).setSafeArea(size.safe);
    engine::GameObject& widgets = world->createObject("ScreenWidgets");
    // The painter is made before the first load and would go with it unless it were kept.
    world->dontDestroyOnLoad(widgets);
    widgets.addComponent<WidgetPainter>();
    world->scenes().add(content::kMenuScene, content::buildMenuScene);
    world->scenes().add(content::kLevelScene, content::buildLevelScene);
  }
  void load(int scene) {
    // The run is reset before the load so that the scene is built for level 1 with no kills or
    // score left in it.
    hunt::LevelRun& run = hunt::LevelRun::of(*world);
    run.LevelComplete = 0;
    run.Level = 1;
    run.Killed = 0;
    run.score = 0;
    world->loadScene(scene);
    // Two frames go by so that the scene is up and painted before a test reads what was drawn.
    world->runFrame();
    world->runFrame();
  }
  // Shows one panel of the list and hides the others. A name that is not in the list, such as
  // "none", hides them all. Panels outside the list are left as they are.
  void showOnly(const std::vector<const char*>& panels, const char* shown) {
    for (const char* p : panels) {
      // The search has to include inactive objects, because a panel hidden by an earlier call
      // could not be found and shown again otherwise. The names are compared as strings, since
      // comparing the pointers would not compare the text.
      if (engine::GameObject* o = world->findIncludingInactive(p)) o->setActive(std::string(p) == shown);
    }
    // The frame repaints the widgets, so the drawn list matches the new choice of panel.
    world->runFrame();
  }

  // Every shown button lies inside the window and clear of the safe-area insets (at least
  // `sideRoom` units in from its left and right edges), its caption is drawn inside it, and no two of
  // them overlap.
  void expectFits(const Size& size, const char* panel, float sideRoom = 0.0f) {
    const engine::UiFrame frame = WidgetPainter::screenFrame(engine::screen(*world));
    std::vector<Button*> buttons;
    engine::collectButtons(*world, buttons);
    std::vector<std::pair<std::string, Box>> shown;
    // sideRoom is in interface units and is scaled to pixels: at a scale of 0.5, a sideRoom of 30
    // adds 15 pixels to the inset.
    const float left = static_cast<float>(size.safe.left) + sideRoom * frame.scale,
                top = static_cast<float>(size.safe.top);
    const float right = static_cast<float>(size.width - size.safe.right) - sideRoom * frame.scale,
                bottom = static_cast<float>(size.height - size.safe.bottom);
    const auto drawn = world->service<engine::Gui>().drawn();
    for (Button* b : buttons) {
      // All active buttons are checked, not just those of the named panel, so a button left
      // showing beside a panel must not overlap it either.
      if (!b->gameObject().activeInHierarchy()) continue;
      Box box;
      // A fatal check leaves only this function; the calling test goes on with its next panel.
      ASSERT_TRUE(WidgetPainter::screenRectOf(b->gameObject(), frame, box.min, box.size));
      const std::string& name = b->gameObject().name();
      const std::string where =
          name + " on " + panel + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
      constexpr float kEdge = 0.01f;  // pixels of rounding
      EXPECT_GE(box.min.x, left - kEdge) << where;
      EXPECT_GE(box.min.y, top - kEdge) << where;
      EXPECT_LE(box.max().x, right + kEdge) << where;
      EXPECT_LE(box.max().y, bottom + kEdge) << where;
      EXPECT_GT(box.size.x, 0.0f) << where;
      // Only names with an entry in the captions are held to this; for others the caption may
      // equal the name.
      if (content::captionFor(name)) {
        EXPECT_NE(b->caption, name) << where << " reads its own name";
      }
      // Each line of the caption is drawn inside the button.
      for (std::size_t start = 0; start <= b->caption.size();) {
        // find gives npos when no newline is left, and min turns that into the end of the text.
        // "NEXT\nLEVEL" gives end 4 and then 10; start then becomes 11, past the size, and the
        // loop stops.
        std::size_t end = std::min(b->caption.find('\n', start), b->caption.size());
        const std::string line = b->caption.substr(start, end - start);
        start = end + 1;
        bool inside = false;
        // The same words can be drawn in several places, so it is enough that one of the drawings
        // lies inside this button.
        for (const engine::GuiDrawn& d : drawn) {
          if (d.kind != engine::GuiDrawn::Kind::Text || d.text != line) continue;
          inside = inside || (d.min.x >= box.min.x && d.min.y >= box.min.y &&
                              d.min.x + d.size.x <= box.max().x && d.min.y + d.size.y <= box.max().y);
        }
        EXPECT_TRUE(inside) << "the caption line '" << line << "' of " << where;
      }
      for (const auto& [other, o] : shown) {
        // Two rectangles are apart when one ends before the other begins on either axis. Edges
        // that just touch count as apart.
        bool apart = box.max().x <= o.min.x || o.max().x <= box.min.x || box.max().y <= o.min.y ||
                     o.max().y <= box.min.y;
        EXPECT_TRUE(apart) << where << " overlaps " << other;
      }
      // Added after the comparison, so a button is never tested against itself and each pair is
      // tested once.
      shown.emplace_back(name, box);
    }
    // Without this, a panel that showed no buttons would pass with nothing checked.
    EXPECT_FALSE(shown.empty()) << panel;
  }
};
}  // namespace

// The menu's buttons keep a margin from the screen's sides too, a phone's rounded corners and the
// thumbs that hold it there.
TEST(ScreenFit, EveryMenuScreensButtonsFitEveryWindowApartWithTheirCaptions) {
  const std::vector<const char*> panels = {
      "mainpanel",   "modepanel",    "LevelPanel1",       "LevelPanel2",
      "LevelPanel3", "WeaponsPanel", "insufficientCoins", "popUpCantPlayMode2_3Panel",
      "ExitPanel"};
  for (const Size& size : kSizes) {
    Painted p(size);
    // One load serves all the panels of a size; only their visibility changes between checks.
    p.load(content::kMenuScene);
    for (const char* panel : panels) {
      p.showOnly(panels, panel);
      p.expectFits(size, panel, 30.0f);
    }
  }
}

TEST(ScreenFit, EveryLevelPanelsButtonsFitEveryWindowApartWithTheirCaptions) {
  const std::vector<const char*> panels = {"helptext", "pausepanel", "completepanel", "failpanel"};
  for (const Size& size : kSizes) {
    Painted p(size);
    p.load(content::kLevelScene);
    // With all four panels hidden, what remains is the play screen itself.
    p.showOnly(panels, "none");
    p.expectFits(size, "the play screen");
    for (const char* panel : panels) {
      p.showOnly(panels, panel);
      p.expectFits(size, panel);
    }
  }
}

// A layout made for 1920 x 1080 fills a 640 x 360 window at a third of the size, so the same
// panel looks the same, only smaller; a 20:9 screen keeps its corners' widgets in its corners.
TEST(ScreenFit, PanelsScaleWithTheScreenAndCornersStayInCorners) {
  Box at1080, at360;
  // The sizes are picked by their place in kSizes, here 1920 x 1080 and 640 x 360, so reordering
  // that array would change what is compared.
  for (const Size& size : {kSizes[2], kSizes[0]}) {
    Painted p(size);
    p.load(content::kMenuScene);
    Box& box = size.height == 1080 ? at1080 : at360;
    ASSERT_TRUE(WidgetPainter::screenRectOf(
        *p.world->find("play"), WidgetPainter::screenFrame(engine::screen(*p.world)), box.min, box.size));
  }
  // 640 x 360 is a third of the reference on both axes, so three times its width and top edge must
  // give the larger window's values.
  EXPECT_NEAR(at360.size.x * 3.0f, at1080.size.x, 0.01f);
  EXPECT_NEAR(at360.min.y * 3.0f, at1080.min.y, 0.01f);

  // A phone shows the menu as large held upright as held sideways, not shrunk to fit its width
  // as if it were a landscape screen.
  Box sideways, upright;
  // The same phone with its sides swapped: 2400 x 1080, then 1080 x 2400.
  for (const Size& size : {kSizes[3], kSizes[4]}) {
    Painted p(size);
    p.load(content::kMenuScene);
    Box& box = size.width > size.height ? sideways : upright;
    ASSERT_TRUE(WidgetPainter::screenRectOf(
        *p.world->find("play"), WidgetPainter::screenFrame(engine::screen(*p.world)), box.min, box.size));
  }
  EXPECT_GT(upright.size.x, 0.95f * sideways.size.x);
  // On a width of 1080 the button must be wider than 432 pixels.
  EXPECT_GT(upright.size.x, 0.4f * static_cast<float>(kSizes[4].width)) << "a good part of the width";

  Painted wide(kSizes[3]);
  wide.load(content::kLevelScene);
  Box pause;
  // The right edge is the window's 2400 less the 110 inset, which does not scale, and a margin of
  // 18 units, which does.
  ASSERT_TRUE(WidgetPainter::screenRectOf(*wide.world->find("pause"),
                                          WidgetPainter::screenFrame(engine::screen(*wide.world)), pause.min,
                                          pause.size));
  const float scale = WidgetPainter::screenFrame(engine::screen(*wide.world)).scale;
  EXPECT_NEAR(pause.max().x, 2400.0f - 110.0f - 18.0f * scale, 0.01f)
      << "the pause button at the top right, inside the notch";
  // A button 66 units high centred in a bar of 84 leaves 9 units above it; this size has no inset
  // at the top to add.
  EXPECT_NEAR(pause.min.y, (84.0f - 66.0f) * 0.5f * scale, 0.01f) << "in the bar along the top";
}

// The shop over the main screen, as its button opens it: an opaque cover that no menu button shows
// through or takes a click through, the balance in view over it, and on every window a card per
// gun inside the window with its name, its picture, what it does and its price inside the card;
// the rifles that open the harder modes are marked. A 4:3 screen, too short for two rows of cards and
// too narrow for one of the full width, shows them all too.
TEST(ScreenFit, TheShopsCardsShowEveryGunInsideTheWindowOverTheMenu) {
  // The list is copied so that the 4:3 windows are tried here without joining the other tests.
  std::vector<Size> sizes(std::begin(kSizes), std::end(kSizes));
  sizes.push_back({800, 600, {}});
  sizes.push_back({1024, 768, {}});
  for (const Size& size : sizes) {
    Painted p(size);
    p.load(content::kMenuScene);
    engine::Button* shop = engine::findButton(*p.world, "shop");
    ASSERT_NE(shop, nullptr);
    // Going through the button, instead of turning the panel on, also checks that the menu opens
    // the shop.
    ASSERT_TRUE(shop->press());
    p.world->runFrame();
    p.world->runFrame();
    const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
    const engine::UiFrame frame = WidgetPainter::screenFrame(engine::screen(*p.world));
    const WidgetPainter* painter = p.world->findObjectOfType<WidgetPainter>();
    ASSERT_NE(painter, nullptr);

    engine::GameObject* panel = p.world->find("WeaponsPanel");
    ASSERT_NE(panel, nullptr) << at;
    ASSERT_NE(panel->getComponent<engine::Backdrop>(), nullptr);
    EXPECT_EQ(panel->getComponent<engine::Backdrop>()->colour.a, 1.0f) << "nothing shows through";
    // The centre of each main-screen button is tried as a click. Finding no button there or one of
    // the shop's is fine; finding one whose parent is the main panel is not.
    for (const char* beneath : {"play", "rate", "more", "exit", "soundon", "videoBonus"}) {
      Box box;
      ASSERT_TRUE(WidgetPainter::screenRectOf(*p.world->find(beneath), frame, box.min, box.size));
      const Button* there = painter->buttonAt(box.min + box.size * 0.5f);
      if (there) {
        EXPECT_NE(there->gameObject().parent()->name(), "mainpanel") << beneath << " at " << at;
      }
    }
    Box coins;
    ASSERT_TRUE(WidgetPainter::screenRectOf(*p.world->find("totalCoins"), frame, coins.min, coins.size));
    const auto drawn = p.world->service<engine::Gui>().drawn();
    // Looks for an item of this kind and exact text that lies wholly inside the box, give or take
    // 0.01 pixel of rounding. For an image, the text compared is the picture's name.
    auto drawnInside = [&](engine::GuiDrawn::Kind kind, std::string_view text, const Box& box) {
      for (const engine::GuiDrawn& d : drawn) {
        if (d.kind == kind && d.text == text && d.min.x >= box.min.x - 0.01f &&
            d.min.y >= box.min.y - 0.01f && d.min.x + d.size.x <= box.max().x + 0.01f &&
            d.min.y + d.size.y <= box.max().y + 0.01f)
          return true;
      }
      return false;
    };
    // Nothing has been bought or earned in this new world, so the balance is the starting 50.
    EXPECT_TRUE(drawnInside(engine::GuiDrawn::Kind::Text, "50", coins))
        << "the balance over the shop at " << at;

    // The objects are named by index, gun0 to gun6, each with a matching buyGun button.
    for (int k = 0; k < 7; ++k) {
      const std::string gun = "gun" + std::to_string(k);
      Box card;
      ASSERT_TRUE(WidgetPainter::screenRectOf(*p.world->find(gun), frame, card.min, card.size));
      const std::string where = gun + " at " + at;
      EXPECT_GE(card.min.x, static_cast<float>(size.safe.left) - 0.01f) << where;
      EXPECT_GE(card.min.y, static_cast<float>(size.safe.top) - 0.01f) << where;
      EXPECT_LE(card.max().x, static_cast<float>(size.width - size.safe.right) + 0.01f) << where;
      EXPECT_LE(card.max().y, static_cast<float>(size.height - size.safe.bottom) + 0.01f) << where;
      EXPECT_TRUE(drawnInside(engine::GuiDrawn::Kind::Text, content::gunName(k), card)) << where;
      EXPECT_TRUE(drawnInside(engine::GuiDrawn::Kind::Image, content::gunPictureName(k), card)) << where;
      bool stats = false;
      for (const engine::GuiDrawn& d : drawn) {
        // The line is recognised by its labels, so the numbers of a gun can change without
        // breaking the test. The last condition ties it to this card, since the loop passes over
        // the lines of every card.
        stats = stats || (d.kind == engine::GuiDrawn::Kind::Text && d.text.starts_with("DAMAGE ") &&
                          d.text.find("MAGAZINE ") != std::string_view::npos &&
                          d.text.find("ZOOM ") != std::string_view::npos &&
                          drawnInside(engine::GuiDrawn::Kind::Text, d.text, card));
      }
      EXPECT_TRUE(stats) << where;
      // An equality, so it also fails when one of guns 0 to 3 carries the mark.
      EXPECT_EQ(drawnInside(engine::GuiDrawn::Kind::Text, "SNIPER", card), k >= 4) << where;
      Box buy;
      ASSERT_TRUE(WidgetPainter::screenRectOf(*p.world->find("buyGun" + std::to_string(k)), frame, buy.min,
                                              buy.size));
      // The buy button has to stay within its own card, without any allowance for rounding.
      EXPECT_TRUE(buy.min.x >= card.min.x && buy.max().x <= card.max().x && buy.min.y >= card.min.y &&
                  buy.max().y <= card.max().y)
          << where;
    }
  }
}

// The in-play display's widgets lie inside the safe area, apart from each other and from the touch
// controls (the stick's base and every on-screen button), at every window size, upright too.
TEST(ScreenFit, TheInPlayDisplayFitsEveryWindowClearOfTheTouchControls) {
  // The order matters in the loop below, where the position in this list also names the box in
  // placed.
  const char* const widgets[] = {"dinoIcon",  "Enemy",     "coinIcon",  "scoreTxt", "healthIcon",
                                 "healthBar", "healthTxt", "weaponTxt", "ammoTxt",  "pause"};
  for (const Size& size : kSizes) {
    const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(at);
    Painted p(size);
    p.load(content::kLevelScene);
    // Only the help text is turned off, as it is the one panel in the list given here.
    p.showOnly({"helptext"}, "none");
    const engine::UiFrame frame = WidgetPainter::screenFrame(engine::screen(*p.world));
    const float left = static_cast<float>(size.safe.left), top = static_cast<float>(size.safe.top);
    const float right = static_cast<float>(size.width - size.safe.right),
                bottom = static_cast<float>(size.height - size.safe.bottom);
    std::vector<Box> placed;
    for (const char* name : widgets) {
      const engine::GameObject* o = p.world->find(name);
      ASSERT_NE(o, nullptr) << name;
      Box box;
      ASSERT_TRUE(WidgetPainter::screenRectOf(*o, frame, box.min, box.size)) << name;
      EXPECT_GE(box.min.x, left - 0.01f) << name;
      EXPECT_GE(box.min.y, top - 0.01f) << name;
      EXPECT_LE(box.max().x, right + 0.01f) << name;
      EXPECT_LE(box.max().y, bottom + 0.01f) << name;
      for (std::size_t i = 0; i < placed.size(); ++i) {
        const Box& o2 = placed[i];
        // Each widget is compared with those placed before it, which covers every pair once.
        const bool apart = box.max().x <= o2.min.x || o2.max().x <= box.min.x || box.max().y <= o2.min.y ||
                           o2.max().y <= box.min.y;
        EXPECT_TRUE(apart) << name << " overlaps " << widgets[i];
      }
      placed.push_back(box);
    }
    const engine::TouchControls& touch = p.world->service<engine::TouchControls>();
    // The stick's base goes in first, then a circle for each on-screen button.
    std::vector<engine::TouchControls::Circle> circles{touch.stickBase()};
    for (std::size_t i = 0; i < touch.controls().size(); ++i) circles.push_back(touch.controlCircle(i));
    for (std::size_t w = 0; w < placed.size(); ++w) {
      for (const engine::TouchControls::Circle& c : circles) {
        const Box& b = placed[w];
        // The circle is treated as the square around it, which is stricter at the corners. One at
        // x 100 with radius 40 spans 60 to 140, so a widget ending at 60 is clear.
        const bool clear = b.max().x <= c.x - c.radius || c.x + c.radius <= b.min.x ||
                           b.max().y <= c.y - c.radius || c.y + c.radius <= b.min.y;
        EXPECT_TRUE(clear) << widgets[w] << " under the touch control at " << c.x << "," << c.y;
      }
    }
  }
}

// The failed and complete panels say what their number counts: the words, a coin, then the number,
// left to right on one line inside the window, at every size.
TEST(ScreenFit, TheEndPanelsCoinsLineSaysWhatItCountsBesideACoin) {
  // For each panel, the row whose name leads to the icon, the object that holds the number, and a
  // sample text to put in it.
  const struct {
    const char *panel, *row, *number, *shows;
  } lines[] = {{"failpanel", "failCoins", "coinsFailed", "200"},
               {"completepanel", "completeCoins", "coinsComplete", "x 400"}};
  const std::vector<const char*> panels = {"helptext", "completepanel", "failpanel"};
  for (const Size& size : kSizes) {
    Painted p(size);
    p.load(content::kLevelScene);
    for (const auto& line : lines) {
      const std::string where =
          std::string(line.panel) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
      engine::GameObject* number = p.world->findIncludingInactive(line.number);
      ASSERT_NE(number, nullptr) << where;
      // The text is set while the panel may still be hidden, and before showOnly, whose frame
      // draws it.
      number->getComponent<engine::Text>()->text = line.shows;
      p.showOnly(panels, line.panel);
      const auto drawn = p.world->service<engine::Gui>().drawn();
      // Copies the place of the first drawn text that matches; when there is none it returns false
      // and leaves the box alone.
      auto drawnText = [&](std::string_view text, Box& box) {
        for (const engine::GuiDrawn& d : drawn) {
          if (d.kind == engine::GuiDrawn::Kind::Text && d.text == text) {
            box = {d.min, d.size};
            return true;
          }
        }
        return false;
      };
      Box words, count, coin;
      ASSERT_TRUE(drawnText("COINS EARNED", words)) << where;
      ASSERT_TRUE(drawnText(line.shows, count)) << where;
      // The icon's name is the row's with Icon added: failCoins gives failCoinsIcon.
      const engine::GameObject* icon = p.world->find(std::string(line.row) + "Icon");
      ASSERT_NE(icon, nullptr) << where;
      ASSERT_TRUE(WidgetPainter::screenRectOf(*icon, WidgetPainter::screenFrame(engine::screen(*p.world)),
                                              coin.min, coin.size));
      bool disc = false;
      // The icon's rectangle alone would not prove that something is painted there, so a drawn
      // circle is looked for inside it.
      for (const engine::GuiDrawn& d : drawn) {
        disc = disc || (d.kind == engine::GuiDrawn::Kind::Circle && d.min.x >= coin.min.x - 0.01f &&
                        d.min.y >= coin.min.y - 0.01f && d.min.x + d.size.x <= coin.max().x + 0.01f &&
                        d.min.y + d.size.y <= coin.max().y + 0.01f);
      }
      EXPECT_TRUE(disc) << "a coin is drawn, " << where;
      for (const Box& b : {words, count, coin}) {
        EXPECT_GE(b.min.x, 0.0f) << where;
        EXPECT_LE(b.max().x, static_cast<float>(size.width)) << where;
      }
      // The two checks together give the order words, coin, number; touching edges are allowed.
      EXPECT_LE(words.max().x, coin.min.x) << where;
      EXPECT_LE(coin.max().x, count.min.x) << where;
      // The coin's middle height must fall within each text: a coin from 100 to 120 has its middle
      // at 110, so a text from 98 to 122 is on its line.
      const float mid = coin.min.y + coin.size.y * 0.5f;
      for (const Box& b : {words, count})
        EXPECT_TRUE(b.min.y < mid && mid < b.max().y) << "one line, " << where;
    }
  }
}

// The title stands just over the column of buttons of the menu's screens, as far above it (in the
// interface's units) on every window as on the reference one, a phone held upright too, where the
// column sits lower in a taller screen; and it stays inside the safe area, clear of the balance.
TEST(ScreenFit, TheTitleStandsJustOverTheMenusButtonsOnEveryWindow) {
  const struct {
    const char *panel, *first;
  } screens[] = {{"mainpanel", "play"}, {"modepanel", "mode1"}, {"LevelPanel1", "level1"}};
  const std::vector<const char*> panels = {"mainpanel", "modepanel", "LevelPanel1"};
  // Measures from the bottom of the title to the top of the first button and divides by the scale,
  // so that windows of different sizes can be compared. The title's rectangle is handed back for
  // further checks.
  auto gapOf = [&](Painted& p, const char* first, Box& title) {
    const engine::UiFrame frame = WidgetPainter::screenFrame(engine::screen(*p.world));
    Box button;
    // These do not stop the test on failure, because a fatal check can be used only in a function
    // that returns nothing.
    EXPECT_TRUE(WidgetPainter::screenRectOf(*p.world->find("title"), frame, title.min, title.size));
    EXPECT_TRUE(WidgetPainter::screenRectOf(*p.world->find(first), frame, button.min, button.size));
    return (button.min.y - title.max().y) / frame.scale;  // units
  };
  float reference[3] = {};
  {
    // The reference gaps are measured on 1920 x 1080, one for each screen, before any window is
    // compared with them.
    Painted p(kSizes[2]);
    p.load(content::kMenuScene);
    for (std::size_t i = 0; i < 3; ++i) {
      p.showOnly(panels, screens[i].panel);
      Box title;
      reference[i] = gapOf(p, screens[i].first, title);
    }
  }
  for (const Size& size : kSizes) {
    Painted p(size);
    p.load(content::kMenuScene);
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string where = std::string(screens[i].panel) + " at " + std::to_string(size.width) + "x" +
                                std::to_string(size.height);
      p.showOnly(panels, screens[i].panel);
      Box title, coins;
      const float gap = gapOf(p, screens[i].first, title);
      // A gap above zero means the title ends before the button begins; the next check allows one
      // unit of difference from the reference.
      EXPECT_GT(gap, 0.0f) << where;
      EXPECT_NEAR(gap, reference[i], 1.0f) << where;
      EXPECT_GE(title.min.y, static_cast<float>(size.safe.top) - 0.01f) << where;
      ASSERT_TRUE(WidgetPainter::screenRectOf(*p.world->find("coinsBar"),
                                              WidgetPainter::screenFrame(engine::screen(*p.world)), coins.min,
                                              coins.size));
      // Being clear on one axis is enough: the title starts below the balance bar or ends to the
      // left of it.
      EXPECT_TRUE(title.min.y >= coins.max().y || title.max().x <= coins.min.x)
          << "clear of the balance, " << where;
    }
  }
}

// The level's panels open with a heading larger than the captions of their buttons, drawn whole
// inside the window at every size.
TEST(ScreenFit, TheLevelPanelsHeadingsStandOutAboveTheirButtons) {
  // The heading and caption are the words as drawn, so changing either wording in the scene needs
  // the same change here.
  const struct {
    const char *panel, *heading, *button;
  } cases[] = {{"pausepanel", "PAUSED", "RESUME"},
               {"completepanel", "LEVEL COMPLETE", "NEXT LEVEL"},
               {"failpanel", "LEVEL FAILED", "REPLAY"}};
  const std::vector<const char*> panels = {"helptext", "pausepanel", "completepanel", "failpanel"};
  for (const Size& size : kSizes) {
    Painted p(size);
    p.load(content::kLevelScene);
    for (const auto& c : cases) {
      const std::string where =
          std::string(c.panel) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
      // Hiding the other panels keeps their texts out of the drawn list, so a match belongs to
      // this panel.
      p.showOnly(panels, c.panel);
      const engine::GuiDrawn *heading = nullptr, *caption = nullptr;
      for (const engine::GuiDrawn& d : p.world->service<engine::Gui>().drawn()) {
        if (d.kind != engine::GuiDrawn::Kind::Text) continue;
        // If the words are drawn more than once, the last one found is kept.
        if (d.text == c.heading) heading = &d;
        if (d.text == c.button) caption = &d;
      }
      ASSERT_NE(heading, nullptr) << where;
      ASSERT_NE(caption, nullptr) << where;
      // The drawn height stands for the text size: above a caption 30 pixels high, the heading
      // must be more than 39.
      EXPECT_GT(heading->size.y, 1.3f * caption->size.y) << where;
      // The heading's bottom edge has to be above the caption's top, with no touching.
      EXPECT_LT(heading->min.y + heading->size.y, caption->min.y) << "above, " << where;
      EXPECT_GE(heading->min.x, 0.0f) << where;
      EXPECT_LE(heading->min.x + heading->size.x, static_cast<float>(size.width)) << where;
    }
  }
}
