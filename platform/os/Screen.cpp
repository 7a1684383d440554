/*
 * Stores width and height together or not at all: a request such as 800x-1 leaves both as they
 * were.
 */
#include "platform/os/Screen.h"

#include "platform/core/Log.h"

namespace engine {

Screen& Screen::instance() {
  static Screen screen;
  return screen;
}

void Screen::setSize(int width, int height) {
  if (width < 0 || height < 0) {
    logWarning("ignoring a screen size of %dx%d; keeping %dx%d", width, height, width_, height_);
    return;
  }
  width_ = width;
  height_ = height;
}

}  // namespace engine
