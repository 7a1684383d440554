#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdScreens.h"
#include "os/Screen.h"
#include "tests/adsdk/SdkRig.h"
#include "ui/Gui.h"
#include "ui/RectPlacement.h"

using namespace engine;
using engine::test::EventRecorder;
using engine::test::SdkRig;
using engine::test::VexaRecorder;
using Strings = std::vector<std::string>;
using Click = AdScreens::Click;

namespace {
constexpr const char* kUnit = "unit-for-tests-0123456789";
constexpr Vec2 kScreen{640.0f, 360.0f};

// The ad screens over both simulated networks, with an interstitial, the rewarded video and both
// second-network placements loaded. Each ad stays up far longer than a test runs.
struct ScreensRig : SdkRig {
  AdScreens* screens = nullptr;
  std::unique_ptr<AdmobInterstitial> interstitial;
  EventRecorder admobHeard;
  VexaRecorder vexaHeard;

  ScreensRig() {
    screen(*t.world).setSize(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
    screens = &t.world->createObject("AdScreens").addComponent<AdScreens>();
    admob.setLoadSeconds(0.0f);
    admob.setInterstitialSeconds(100.0f);
    admob.setRewardedSeconds(100.0f);
    vexa.setLoadSeconds(0.0f);
    vexa.setShowSeconds(100.0f);
    interstitial = admob.createInterstitial(kUnit);
    interstitial->events() = admobHeard.events("i");
    admob.rewardedVideo().events() = admobHeard.events("v");
    interstitial->load(AdRequest{});
    admob.rewardedVideo().load(AdRequest{}, kUnit);
    vexa.addListener(vexaHeard);
    vexa.initialize("1234567", true);
    t.frames(2);
    admobHeard.seen.clear();
    vexaHeard.seen.clear();
  }
  ~ScreensRig() { vexa.removeListener(vexaHeard); }

  // Whether the last GUI pass drew `label` inside `rect`.
  bool drewInside(std::string_view label, const AdScreens::Rect& rect) const {
    for (const GuiDrawn& d : t.world->service<Gui>().drawn()) {
      if (d.kind != GuiDrawn::Kind::Text || d.text != label) continue;
      return d.min.x >= rect.min.x && d.min.y >= rect.min.y &&
             d.min.x + d.size.x <= rect.min.x + rect.size.x && d.min.y + d.size.y <= rect.min.y + rect.size.y;
    }
    return false;
  }
  Strings heard() const {
    Strings all = admobHeard.seen;
    all.insert(all.end(), vexaHeard.seen.begin(), vexaHeard.seen.end());
    return all;
  }
};

Vec2 centre(const AdScreens::Rect& r) { return r.min + r.size * 0.5f; }

struct ScreenCase {
  const char* name;
  const char* label;       // the ad's button
  const char* otherLabel;  // the other kind's button, not on this screen
  Strings end;             // what the app hears when the button ends the ad
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class AdScreensButtons : public ::testing::TestWithParam<ScreenCase> {};
}  // namespace

// Each full-screen ad draws its own button; while it is up a click anywhere but on that button is
// swallowed and the ad stays, and a click on it ends the ad as the network reports a user's end.
TEST_P(AdScreensButtons, OnlyTheAdsOwnButtonEndsItAndEveryOtherClickIsSwallowed) {
  const ScreenCase& c = GetParam();
  ScreensRig rig;
  const std::string name = c.name;
  if (name == "interstitial") rig.interstitial->show();
  if (name == "rewarded") rig.admob.rewardedVideo().show();
  if (name == "vexaVideo") rig.vexa.show("video");
  if (name == "vexaRewarded") rig.vexa.show("rewardedVideo");
  rig.t.frames(2);
  const Strings opened = rig.heard();
  ASSERT_TRUE(rig.screens->covering());
  const bool skip = std::string_view(c.label) == AdScreens::kSkipLabel;
  const AdScreens::Rect own = skip ? AdScreens::skipButton(kScreen) : AdScreens::closeButton(kScreen);
  const AdScreens::Rect other = skip ? AdScreens::closeButton(kScreen) : AdScreens::skipButton(kScreen);
  EXPECT_TRUE(rig.drewInside(c.label, own));
  EXPECT_FALSE(rig.drewInside(c.otherLabel, other));

  // Just outside the button's corner, the screen's middle, and where the other button would be.
  for (Vec2 miss : {own.min - Vec2{1.0f, 1.0f}, own.min + own.size, kScreen * 0.5f, centre(other)}) {
    EXPECT_EQ(rig.screens->click(miss), Click::Swallowed) << miss.x << "," << miss.y;
  }
  rig.t.frames(3);
  EXPECT_TRUE(rig.screens->covering());
  EXPECT_EQ(rig.heard(), opened);

  EXPECT_EQ(rig.screens->click(own.min), Click::Pressed);
  rig.t.frames(1);
  Strings expected = opened;
  expected.insert(expected.end(), c.end.begin(), c.end.end());
  EXPECT_EQ(rig.heard(), expected);
  EXPECT_FALSE(rig.screens->covering());
  EXPECT_EQ(rig.screens->click(centre(own)), Click::NotCovering) << "the click is the game's again";
}

INSTANTIATE_TEST_SUITE_P(
    Ads, AdScreensButtons,
    ::testing::Values(
        ScreenCase{"interstitial", AdScreens::kCloseLabel, AdScreens::kSkipLabel, {"i closed"}},
        ScreenCase{"rewarded", AdScreens::kCloseLabel, AdScreens::kSkipLabel, {"v closed"}},
        ScreenCase{"vexaVideo", AdScreens::kSkipLabel, AdScreens::kCloseLabel, {"finish video Skipped"}},
        ScreenCase{"vexaRewarded",
                   AdScreens::kSkipLabel,
                   AdScreens::kCloseLabel,
                   {"finish rewardedVideo Skipped"}}));

TEST(AdScreens, WithoutAFullScreenAdClicksAreTheGamesAndTheBannerTakesNone) {
  ScreensRig rig;
  auto banner = rig.admob.createBanner(kUnit, AdSize::standardBanner(), AdPosition::Bottom);
  banner->load(AdRequest{});
  rig.t.frames(2);
  ASSERT_TRUE(rig.admob.describe().bannerVisible);
  EXPECT_FALSE(rig.screens->covering());
  EXPECT_EQ(rig.screens->click({10.0f, kScreen.y - 10.0f}), Click::NotCovering);
  EXPECT_EQ(rig.screens->click(centre(AdScreens::closeButton(kScreen))), Click::NotCovering);
  EXPECT_TRUE(rig.interstitial->isLoaded());
}

namespace {
struct HeldEndCase {
  const char* name;
  bool press;   // the user presses the ad's button; otherwise the ad runs to its end
  Strings end;  // what the app hears of the ad's end, once another scene is loaded
};

void PrintTo(const HeldEndCase& c, std::ostream* os) {
  *os << c.name << (c.press ? " pressed" : " to its end");
}

class AdScreensHeldEnd : public ::testing::TestWithParam<HeldEndCase> {};
}  // namespace

// An ad whose end the app hears late still leaves the screen when its time is up or its button
// is pressed: the hold delays what the app hears, not what the network does.
TEST_P(AdScreensHeldEnd, AnAdWhoseEndIsHeldBackStillLeavesTheScreen) {
  const HeldEndCase& c = GetParam();
  ScreensRig rig;
  rig.t.world->scenes().add(4, [](World&) {});
  rig.admob.setInterstitialSeconds(5.0f);
  rig.admob.setRewardedSeconds(5.0f);
  rig.vexa.setShowSeconds(5.0f);
  const std::string name = c.name;
  const bool vexa = name.starts_with("vexa");
  if (vexa) {
    rig.vexa.holdNextUntilSceneChange(SimulatedVexaAds::Event::Finish);
  } else {
    rig.admob.holdNextUntilSceneChange(
        name == "interstitial" ? SimulatedAdmob::Ad::Interstitial : SimulatedAdmob::Ad::Rewarded,
        SimulatedAdmob::Event::Closed);
  }
  if (name == "interstitial") rig.interstitial->show();
  if (name == "rewarded") rig.admob.rewardedVideo().show();
  if (name == "vexaVideo") rig.vexa.show("video");
  if (name == "vexaRewarded") rig.vexa.show("rewardedVideo");
  rig.seconds(1.0);
  ASSERT_TRUE(rig.screens->covering());
  if (c.press) {
    const Vec2 button = centre(vexa ? AdScreens::skipButton(kScreen) : AdScreens::closeButton(kScreen));
    EXPECT_EQ(rig.screens->click(button), Click::Pressed);
    rig.t.frames(2);
  } else {
    rig.seconds(4.5);
  }
  EXPECT_FALSE(rig.screens->covering());
  rig.seconds(30.0);
  EXPECT_FALSE(rig.screens->covering());
  Strings heard = rig.heard();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), c.end[0]), 0) << "the end is not heard yet";

  ASSERT_TRUE(rig.t.world->loadScene(4));  // the screens go with the scene; the networks stay
  rig.t.frames(2);
  heard = rig.heard();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), c.end[0]), 1) << "heard once, when released";
}

INSTANTIATE_TEST_SUITE_P(
    Ads, AdScreensHeldEnd,
    ::testing::Values(HeldEndCase{"interstitial", true, {"i closed"}},
                      HeldEndCase{"interstitial", false, {"i closed"}},
                      HeldEndCase{"rewarded", true, {"v closed"}},
                      HeldEndCase{"rewarded", false, {"v closed"}},
                      HeldEndCase{"vexaVideo", true, {"finish video Skipped"}},
                      HeldEndCase{"vexaVideo", false, {"finish video Finished"}},
                      HeldEndCase{"vexaRewarded", true, {"finish rewardedVideo Skipped"}},
                      HeldEndCase{"vexaRewarded", false, {"finish rewardedVideo Finished"}}));

// On every window size a player meets, with a phone's notch and home bar, each full-screen ad's
// button is drawn inside the window and clear of the insets, with its label inside it, both sized
// with the screen as the interface is (the same share of its height from 640 x 360 to 2400 x 1080,
// as large on a phone held upright as held sideways), and a click on it ends the ad.
TEST(AdScreens, TheButtonsKeepClearOfTheSafeAreaOnEveryScreen) {
  struct Case {
    int width, height;
    Screen::Insets safe;
  } cases[] = {{640, 360, {}},
               {1280, 720, {}},
               {1920, 1080, {}},
               {2400, 1080, {110, 0, 110, 50}},
               {1080, 2400, {0, 110, 0, 60}}};
  std::vector<float> heights[2];  // the close's, the skip's, per case
  for (const Case& c : cases) {
    for (const char* ad : {"interstitial", "vexaVideo"}) {
      ScreensRig rig;
      screen(*rig.t.world).setSize(c.width, c.height);
      screen(*rig.t.world).setSafeArea(c.safe);
      if (std::string_view(ad) == "interstitial") rig.interstitial->show();
      if (std::string_view(ad) == "vexaVideo") rig.vexa.show("video");
      rig.t.frames(2);
      const Vec4 insets = AdScreens::safeInsets(engine::screen(*rig.t.world));
      const Vec2 screen{static_cast<float>(c.width), static_cast<float>(c.height)};
      const bool skip = std::string_view(ad) == "vexaVideo";
      const AdScreens::Rect own =
          skip ? AdScreens::skipButton(screen, insets) : AdScreens::closeButton(screen, insets);
      const std::string where =
          std::string(ad) + " at " + std::to_string(c.width) + "x" + std::to_string(c.height);
      EXPECT_GE(own.min.x, static_cast<float>(c.safe.left)) << where;
      EXPECT_GE(own.min.y, static_cast<float>(c.safe.top)) << where;
      EXPECT_LE(own.min.x + own.size.x, screen.x - static_cast<float>(c.safe.right)) << where;
      EXPECT_LE(own.min.y + own.size.y, screen.y - static_cast<float>(c.safe.bottom)) << where;
      EXPECT_TRUE(rig.drewInside(skip ? AdScreens::kSkipLabel : AdScreens::kCloseLabel, own)) << where;
      const float unit = UiFrame::of(screen, insets).scale * 1.5f;  // 1 at 1280 x 720
      EXPECT_NEAR(own.size.y, (skip ? AdScreens::kSkipHeight : AdScreens::kCloseSize) * unit, 0.01f) << where;
      heights[skip].push_back(own.size.y);
      for (const GuiDrawn& d : rig.t.world->service<Gui>().drawn()) {
        if (d.kind == GuiDrawn::Kind::Text &&
            d.text == (skip ? AdScreens::kSkipLabel : AdScreens::kCloseLabel)) {
          EXPECT_NEAR(d.fontSize, Gui::kLargeFontSize * unit, 0.01f) << where;
        }
      }
      EXPECT_EQ(rig.screens->click(centre(own)), Click::Pressed) << where;
    }
  }
  for (const std::vector<float>& h : heights) {
    ASSERT_EQ(h.size(), 5u);
    EXPECT_NEAR(h[0] * 3.0f, h[2], 0.01f) << "640 x 360 is a third of 1920 x 1080";
    EXPECT_GT(h[4], 0.95f * h[3]) << "upright as large as sideways";
  }
}
