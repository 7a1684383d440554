#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// An 8-bit RGB image, rows top first, three bytes a pixel, no padding and no reduced-size copies.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 3 bytes

  std::size_t byteCount() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  }
  // Gives the memory back (clear() alone keeps it).
  void release() {
    width = height = 0;
    std::vector<std::uint8_t>().swap(pixels);
  }
};

}  // namespace engine
