/*
 * Draws the simulated networks' current ad over the game and turns a click on its button into a
 * close or a skip. Each onGui() pass asks the networks what is showing and keeps the ad's kind,
 * the time it was first seen, the screen size and the insets. click() later judges a pixel against
 * those kept values, then asks the network to end the ad. Whether an ad is up is decided by the
 * networks; this class only follows them.
 */
#include "ads/AdScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "adsdk/AdSdks.h"
#include "adsdk/SimulatedAdmob.h"
#include "adsdk/SimulatedVexaAds.h"
#include "core/World.h"
#include "os/Screen.h"
#include "ui/Gui.h"
#include "ui/RectPlacement.h"

namespace engine {

void AdScreens::onGui() {
  // Cleared first, so that an early return below leaves clicks to the game.
  covering_ = false;
  AdSdks* sdks = AdSdks::find(world());
  if (!sdks) return;
  SimulatedAdmob* admob = sdks->simulatedAdmob();
  SimulatedVexaAds* vexa = sdks->simulatedVexa();
  Shown now = Shown::None;
  float lengthSeconds = 0.0f;
  bool bannerVisible = false;
  if (admob) {
    SimulatedAdmob::Description d = admob->describe();
    bannerVisible = d.bannerVisible;
    // The order sets the precedence: an interstitial hides a rewarded video, and the second
    // network is asked only when neither is showing.
    if (d.interstitialState == SimulatedAdmob::AdState::Showing) {
      now = Shown::Interstitial;
      lengthSeconds = d.interstitialSeconds;
    } else if (d.rewardedState == SimulatedAdmob::AdState::Showing) {
      now = Shown::Rewarded;
      lengthSeconds = d.rewardedSeconds;
    }
  }
  if (now == Shown::None && vexa) {
    SimulatedVexaAds::Description d = vexa->describe();
    for (SimulatedVexaAds::PlacementState p : d.placements) {
      if (p == SimulatedVexaAds::PlacementState::Showing) {
        now = Shown::VexaVideo;
        lengthSeconds = d.showSeconds;
      }
    }
  }
  const float realNow = world().time().realNow;
  // The start time is taken only when the kind changes, so the countdown runs from the first pass
  // that saw the ad. Setting it on every pass would hold the elapsed time at 0.
  if (now != shown_) {
    shown_ = now;
    shownSince_ = realNow;
  }
  Gui& gui = world().service<Gui>();
  const Screen& shown = engine::screen(world());
  const Vec2 screen{static_cast<float>(shown.width()), static_cast<float>(shown.height())};
  screen_ = screen;
  safe_ = safeInsets(shown);
  const float u = unit(screen, safe_);
  // Drawn before the return for Shown::None, because a banner alone must not set covering_ and
  // take the game's input.
  if (bannerVisible) {
    const float h = kBannerHeight * u;
    const char* banner = "Ad  |  a banner from the simulated network";
    const float font = std::max(11.0f, Gui::kDefaultFontSize * u);
    gui.fillRect({0.0f, screen.y - h}, {screen.x, h}, GuiColour{0.95f, 0.95f, 0.92f, 1.0f});
    gui.text({safe_.x + 12.0f * u, screen.y - h + (h - gui.textSize(banner, font).y) * 0.5f}, banner,
             GuiColour{0.1f, 0.1f, 0.1f, 1.0f}, font);
  }
  if (shown_ == Shown::None) return;
  covering_ = true;
  const float elapsed = realNow - shownSince_;
  // Stays at 0 if the network keeps the ad up beyond its stated length.
  const float left = std::max(0.0f, lengthSeconds - elapsed);
  gui.fillRect({0.0f, 0.0f}, screen, GuiColour{0.07f, 0.07f, 0.1f, 1.0f});
  const char* title = shown_ == Shown::Interstitial ? "ADVERTISEMENT"
                      : shown_ == Shown::Rewarded   ? "REWARDED VIDEO"
                                                    : "VIDEO AD";
  // The words stay readable on the smallest screens, where the interface's scale would shrink them.
  const float titleFont = std::max(Gui::kDefaultFontSize, Gui::kLargeFontSize * u);
  Vec2 extent = gui.textSize(title, titleFont);
  gui.text({(screen.x - extent.x) * 0.5f, screen.y * 0.4f}, title, GuiColour{1.0f, 1.0f, 1.0f, 1.0f},
           titleFont);
  char line[64];
  // Rounded up, so 2.1 seconds left reads as 3, and 0 appears only once the time has run out.
  std::snprintf(line, sizeof line, shown_ == Shown::Interstitial ? "closes in %d s" : "%d s left",
                static_cast<int>(std::ceil(left)));
  const float lineFont = std::max(Gui::kDefaultFontSize, Gui::kLargeFontSize * 0.7f * u);
  const float lineTop = screen.y * 0.4f + extent.y * 1.4f;
  extent = gui.textSize(line, lineFont);
  gui.text({(screen.x - extent.x) * 0.5f, lineTop}, line, GuiColour{0.8f, 0.8f, 0.8f, 1.0f}, lineFont);
  // The length must be above 0, as it divides the elapsed time to give the bar's share.
  if (shown_ != Shown::Interstitial && lengthSeconds > 0.0f) {
    // The video's progress along the bottom, above a home bar.
    const float done = std::min(1.0f, elapsed / lengthSeconds);
    const float h = kProgressHeight * u, top = screen.y - safe_.w - h;
    gui.fillRect({0.0f, top}, {screen.x, h}, GuiColour{0.3f, 0.3f, 0.3f, 1.0f});
    gui.fillRect({0.0f, top}, {screen.x * done, h}, GuiColour{0.95f, 0.75f, 0.2f, 1.0f});
  }
  if (shown_ == Shown::VexaVideo) {
    button(skipButton(screen, safe_), kSkipLabel, u);
  } else {
    button(closeButton(screen, safe_), kCloseLabel, u);
  }
}

void AdScreens::button(const Rect& rect, const char* label, float unit) {
  Gui& gui = world().service<Gui>();
  gui.fillRect(rect.min, rect.size, GuiColour{0.85f, 0.85f, 0.85f, 1.0f});
  const float font = Gui::kLargeFontSize * unit;
  const Vec2 extent = gui.textSize(label, font);
  gui.text(rect.min + (rect.size - extent) * 0.5f, label, GuiColour{0.1f, 0.1f, 0.1f, 1.0f}, font);
}

// At 1280 x 720 the result is 2/3 * 1080/720 = 1, so the size constants are plain pixels there. At
// 1920 x 1080 it is 1.5, and the 48-pixel close button becomes 72 pixels wide.
float AdScreens::unit(Vec2 screen, Vec4 safe) {
  // The interface's scale is pixels per unit of its 1920 x 1080 reference, where 1280 x 720 is 2/3.
  return UiFrame::of(screen, safe).scale * (UiFrame::kReference.y / 720.0f);
}

// The order left, top, right, bottom fills x, y, z, w; the button functions rely on it, taking z
// for the right edge and w for the bottom.
Vec4 AdScreens::safeInsets(const Screen& screen) {
  const Screen::Insets in = screen.safeArea();
  return {static_cast<float>(in.left), static_cast<float>(in.top), static_cast<float>(in.right),
          static_cast<float>(in.bottom)};
}

AdScreens::Click AdScreens::click(Vec2 pixel) {
  if (!covering_) return Click::NotCovering;
  // The button of the ad as last drawn: that is what the user aimed at.
  const bool skip = shown_ == Shown::VexaVideo;
  if (!(skip ? skipButton(screen_, safe_) : closeButton(screen_, safe_)).contains(pixel))
    return Click::Swallowed;
  AdSdks* sdks = AdSdks::find(world());
  SimulatedAdmob* admob = sdks ? sdks->simulatedAdmob() : nullptr;
  SimulatedVexaAds* vexa = sdks ? sdks->simulatedVexa() : nullptr;
  // Only the network of the drawn ad is asked. If it is absent or reports that nothing was ended,
  // the click is still kept from the game.
  const bool ended = skip ? vexa && vexa->skipShownVideo() : admob && admob->closeShownAd();
  return ended ? Click::Pressed : Click::Swallowed;
}

}  // namespace engine
