#pragma once

#include "core/AppContext.h"

namespace engine {

class World;

// The size of the game's screen in pixels, as the app last set it (window creation, resizes).
// Until then it is a landscape 1920x1080. One per running game (a service of its context), so
// two games in one process keep their own sizes; main-thread only.
class Screen : public ContextService {
 public:
  // Pixels at each edge that a notch, rounded corners or a system bar may hide.
  struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
  };

  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;

  explicit Screen(AppContext& /*context*/) {}

  // Zero is allowed (a minimised window); a negative size is refused with a warning and the
  // previous size kept.
  void setSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Where the interface keeps its buttons clear of. A negative inset is refused with a warning;
  // insets that leave no room are kept, and read back as leaving one pixel.
  void setSafeArea(Insets insets);
  Insets safeArea() const;

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  Insets safeArea_;
};

// The screen of the game the world runs in.
Screen& screen(World& world);

}  // namespace engine
