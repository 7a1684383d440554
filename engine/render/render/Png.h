#pragma once

#include <cstdint>
#include <vector>

#include "render/Image.h"

namespace engine {

// Encodes image as a PNG file's bytes into out (replacing its contents). Returns false, with
// out emptied, for an empty or inconsistent image or when the encoder fails.
bool encodePng(const RgbImage& image, std::vector<std::uint8_t>& out);

}  // namespace engine
