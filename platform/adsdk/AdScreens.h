#pragma once

#include "platform/core/Component.h"

namespace engine {

// What the simulated ad networks would put on a phone's screen, drawn through the GUI over the
// game: a full-screen interstitial with its countdown, a rewarded video with its progress, the
// second network's video, and the banner as a strip along the bottom while it is visible. While a
// full-screen ad is up it takes all input (covering()). Nothing without simulated networks.
// Put it after the widget painter, so it lies on top of the scene's widgets.
class AdScreens : public Component {
 public:
  // A full-screen ad is up: the window sends it no clicks, keys or looks.
  bool covering() const { return covering_; }

 protected:
  void onGui() override;

 private:
  enum class Shown { None, Interstitial, Rewarded, VexaVideo };
  Shown shown_ = Shown::None;
  float shownSince_ = 0.0f;  // real clock
  bool covering_ = false;
};

}  // namespace engine
