/*
 * Fills an image of the screen's size with the clear colour on request. A screen with no pixels or
 * too many releases the image and explains why in error.
 */
#include "render/SoftwareFrame.h"

#include "os/Screen.h"

namespace engine {

bool SoftwareFrame::read(RgbImage& image, std::string& error) {
  const int width = screen_.width();
  const int height = screen_.height();
  if (width <= 0 || height <= 0) {
    image.release();
    error = "the screen has no pixels (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  // Widened before multiplying, since 100000 x 100000 would overflow an int.
  if (static_cast<long long>(width) * height > kMaxPixels) {
    image.release();
    error = "the screen is too large to read (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  image.width = width;
  image.height = height;
  image.pixels.resize(image.byteCount());
  for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
    image.pixels[i] = kClearRed;
    image.pixels[i + 1] = kClearGreen;
    image.pixels[i + 2] = kClearBlue;
  }
  return true;
}

}  // namespace engine
