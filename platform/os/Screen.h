#pragma once

namespace engine {

// The size of the game's screen in pixels, as the app last set it (window creation, resizes).
// Until then it is a landscape 1920x1080. Process-wide, main-thread only.
class Screen {
 public:
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;

  static Screen& instance();

  // Zero is allowed (a minimised window); a negative size is refused with a warning and the
  // previous size kept.
  void setSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Back to the default size; for tests.
  void reset() { setSize(kDefaultWidth, kDefaultHeight); }

 private:
  Screen() = default;

  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
};

}  // namespace engine
