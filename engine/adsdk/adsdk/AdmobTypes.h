#pragma once

#include <functional>
#include <string_view>

namespace engine {

// A load request. The game asks for no targeting or other options, so it carries nothing yet.
struct AdRequest {};

// Where a banner sits on the screen; Top is the service's position value 0.
enum class AdPosition : int { Top = 0, Bottom = 1, Center = 2 };

// A banner size in density-independent pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  static constexpr AdSize standardBanner() { return {320, 50}; }
};

// What an AdMob ad object reports, one callable per event; an empty one is not subscribed.
// Banners and interstitials never report started or rewarded. Every event arrives on the main
// thread, between frame steps, and a handler may destroy the ad object that reports it.
struct AdmobAdEvents {
  std::function<void()> loaded;
  std::function<void(std::string_view message)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> started;
  std::function<void()> rewarded;  // always before the closed event of the same show
  std::function<void()> closed;
  std::function<void()> leavingApplication;
};

}  // namespace engine
