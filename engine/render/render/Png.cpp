/*
 * Checks an image's dimensions against its pixel data, then has stb_image_write encode it,
 * collecting the output through a callback into the caller's vector.
 */
#include "render/Png.h"

#include <stb_image_write.h>

#include <climits>

namespace engine {

namespace {
void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

// The encoder gets a bare pointer with no length, so the pixel count must match the dimensions
// before the call.
bool encodePng(const RgbImage& image, std::vector<std::uint8_t>& out) {
  out.clear();
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != image.byteCount()) return false;
  if (image.width > INT_MAX / 3) return false;  // the row stride is an int
  const int ok = stbi_write_png_to_func(append, &out, image.width, image.height, 3, image.pixels.data(),
                                        image.width * 3);
  // Drops whatever append had already collected, so a failure leaves out empty.
  if (ok == 0) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace engine
