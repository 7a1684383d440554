#pragma once

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

class Screen;

// What the simulated ad networks would put on a phone's screen, drawn through the GUI over the
// game: a full-screen interstitial with its countdown, a rewarded video with its progress, the
// second network's video, and the banner as a strip along the bottom while it is visible. While a
// full-screen ad is up it takes all input (covering()); a click reaches only the ad's own button,
// which ends it as the user's close or skip does on a phone. Nothing without simulated networks.
// Put it after the widget painter, so it lies on top of the scene's widgets.
class AdScreens : public Component {
 public:
  // The buttons' places, from the screen's corners: the interstitial's and the rewarded video's
  // close "X" in the top-right corner (usable from the start: the interstitial's countdown is the
  // time after which it closes by itself, not a lock on the button), the second network's "Skip" in
  // the bottom-right corner above the progress bar. Sizes are pixels of a 1280 x 720 screen and
  // grow and shrink with the interface's scale (UiFrame), so they read the same on every screen.
  static constexpr float kMargin = 16.0f;
  static constexpr float kCloseSize = 48.0f;
  static constexpr float kSkipWidth = 112.0f;
  static constexpr float kSkipHeight = 44.0f;
  static constexpr float kProgressHeight = 8.0f;
  static constexpr float kBannerHeight = 50.0f;
  static constexpr const char* kCloseLabel = "X";
  static constexpr const char* kSkipLabel = "Skip";

  struct Rect {
    Vec2 min{0.0f, 0.0f};
    Vec2 size{0.0f, 0.0f};
    bool contains(Vec2 p) const {
      return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
  };
  // Screen pixels for one of the sizes above on a screen of that size and safe-area insets.
  static float unit(Vec2 screen, Vec4 safe = Vec4{0.0f});
  // `safe` holds the screen's safe-area insets (left, top, right, bottom, pixels): the buttons
  // keep their margin from its edges, clear of a notch or home bar.
  static Rect closeButton(Vec2 screen, Vec4 safe = Vec4{0.0f}) {
    const float u = unit(screen, safe);
    return {{screen.x - safe.z - (kMargin + kCloseSize) * u, safe.y + kMargin * u},
            {kCloseSize * u, kCloseSize * u}};
  }
  static Rect skipButton(Vec2 screen, Vec4 safe = Vec4{0.0f}) {
    const float u = unit(screen, safe);
    return {{screen.x - safe.z - (kMargin + kSkipWidth) * u,
             screen.y - safe.w - (kProgressHeight + kMargin + kSkipHeight) * u},
            {kSkipWidth * u, kSkipHeight * u}};
  }
  // The screen's safe-area insets as the buttons take them.
  static Vec4 safeInsets(const Screen& screen);

  // A full-screen ad is up: the window sends it no clicks, keys or looks but the clicks below.
  bool covering() const { return covering_; }

  enum class Click { NotCovering, Swallowed, Pressed };
  // A click at `pixel` (screen pixels) while a full-screen ad is drawn: on the ad's button it
  // ends the ad through its network (Pressed); anywhere else, or when the ad has gone meanwhile,
  // it goes nowhere (Swallowed). NotCovering when no full-screen ad is up: the click is the game's.
  Click click(Vec2 pixel);

 protected:
  void onGui() override;

 private:
  enum class Shown { None, Interstitial, Rewarded, VexaVideo };
  void button(const Rect& rect, const char* label, float unit);

  Shown shown_ = Shown::None;
  float shownSince_ = 0.0f;  // real clock
  Vec2 screen_{0.0f, 0.0f};  // the size the screens were last drawn at
  Vec4 safe_{0.0f};          // and the safe-area insets then
  bool covering_ = false;
};

}  // namespace engine
