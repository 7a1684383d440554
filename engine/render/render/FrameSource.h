#pragma once

#include <string>

#include "render/Image.h"

namespace engine {

// Where the pixels of the finished frame can be read from: in the window, its back buffer
// before the swap (rows flipped to top first); headless, a software buffer (SoftwareFrame).
// Read at the end of a frame (frame step 8), after rendering and the GUI pass.
class FrameSource {
 public:
  // Larger frames are refused rather than allocated.
  static constexpr long long kMaxPixels = 16384LL * 16384LL;

  virtual ~FrameSource() = default;
  // Copies the frame's rectangle (0, 0, width, height) into image, which takes the frame's
  // size. Returns false, with a reason in error and image emptied, when no pixels can be read
  // (a zero-size screen among others).
  virtual bool read(RgbImage& image, std::string& error) = 0;
};

}  // namespace engine
