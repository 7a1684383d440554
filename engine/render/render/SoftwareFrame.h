#pragma once

#include <cstdint>

#include "render/FrameSource.h"

namespace engine {

class Screen;

// The headless frame: Screen's size, every pixel one fixed colour, so captures are
// deterministic. Nothing is drawn into it; it is filled when it is read, not every frame.
class SoftwareFrame : public FrameSource {
 public:
  explicit SoftwareFrame(const Screen& screen) : screen_(screen) {}

  static constexpr std::uint8_t kClearRed = 49;
  static constexpr std::uint8_t kClearGreen = 77;
  static constexpr std::uint8_t kClearBlue = 121;

  bool read(RgbImage& image, std::string& error) override;

 private:
  const Screen& screen_;
};

}  // namespace engine
