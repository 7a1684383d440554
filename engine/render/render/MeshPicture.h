#pragma once

#include <cstdint>
#include <vector>

#include "render/MeshKit.h"

namespace engine {

// An 8-bit RGBA image, rows top first, four bytes a pixel, no padding.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

// How a mesh is seen in its picture: from its +X side with its +Z to the picture's right and +Y up,
// first turned by `yawDegrees` about +Y (positive brings +Z towards the viewer), then tipped by
// `pitchDegrees` (positive shows more of its top). Orthographic, fitted to the picture.
struct MeshPictureView {
  float yawDegrees = 18.0f;    // [Limit: any finite angle]
  float pitchDegrees = 14.0f;  // [Limit: -90..90, unchecked]
  float margin = 0.06f;        // of the picture's size, kept clear on every side [Limit: 0..0.5, unchecked]
};

// A small picture of a mesh for the interface (a shop's gun, an icon), drawn in software so it
// needs no window and comes out the same everywhere: its vertex colours, flat shaded by a light from
// above, in front and to the left, on a transparent ground, edges smoothed by four samples a pixel.
// For pictures made once (a scene's start), not per frame: it allocates its buffers.
RgbaImage meshPicture(const MeshData& mesh, int width, int height, const MeshPictureView& view = {});

}  // namespace engine
