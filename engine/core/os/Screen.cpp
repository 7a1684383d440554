/*
 * Stores a game's screen size and safe-area insets. The insets are kept as given and fitted to the
 * current size on each read, so setSize and setSafeArea may come in either order, and a later,
 * larger size can bring the full insets back.
 */
#include "os/Screen.h"

#include <algorithm>

#include "core/Log.h"
#include "core/World.h"

namespace engine {

Screen& screen(World& world) { return world.context().service<Screen>(); }

void Screen::setSize(int width, int height) {
  if (width < 0 || height < 0) {
    logWarning("ignoring a screen size of %dx%d; keeping %dx%d", width, height, width_, height_);
    return;
  }
  width_ = width;
  height_ = height;
}

void Screen::setSafeArea(Insets insets) {
  if (insets.left < 0 || insets.top < 0 || insets.right < 0 || insets.bottom < 0) {
    logWarning("ignoring a safe area with a negative inset (%d %d %d %d)", insets.left, insets.top,
               insets.right, insets.bottom);
    return;
  }
  safeArea_ = insets;
}

Screen::Insets Screen::safeArea() const {
  Insets in = safeArea_;
  // Whatever the insets, one pixel of the screen stays usable.
  auto squeeze = [](int& low, int& high, int size) {
    int room = size - 1;
    if (room < 0 || low + high <= room) return;
    // The low edge has priority: with size 100, insets of 80 and 40 become 80 and 19.
    low = std::min(low, room);
    high = room - low;
  };
  squeeze(in.left, in.right, width_);
  squeeze(in.top, in.bottom, height_);
  return in;
}

}  // namespace engine
