#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "render/MeshKit.h"
#include "render/MeshPicture.h"

namespace engine {
namespace {

const std::uint8_t* pixel(const RgbaImage& image, float fx, float fy) {
  const int x = static_cast<int>(fx * static_cast<float>(image.width - 1));
  const int y = static_cast<int>(fy * static_cast<float>(image.height - 1));
  return &image.pixels[static_cast<std::size_t>((y * image.width + x) * 4)];
}

// The opaque pixels' box, as fractions of the picture.
struct Cover {
  float left = 1.0f, right = 0.0f, top = 1.0f, bottom = 0.0f;
  int count = 0;
};
Cover coverOf(const RgbaImage& image) {
  Cover c;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.pixels[static_cast<std::size_t>((y * image.width + x) * 4 + 3)] < 128) continue;
      const float fx = static_cast<float>(x) / static_cast<float>(image.width);
      const float fy = static_cast<float>(y) / static_cast<float>(image.height);
      c.left = std::min(c.left, fx);
      c.right = std::max(c.right, fx);
      c.top = std::min(c.top, fy);
      c.bottom = std::max(c.bottom, fy);
      ++c.count;
    }
  }
  return c;
}
}  // namespace

// A long bar along +Z fills the picture's width within its margins, on a clear ground, its middle
// in the bar's colour, lit (neither black nor brighter than the colour allows).
TEST(MeshPicture, AMeshIsFittedIntoThePictureInItsColoursOnAClearGround) {
  MeshData bar;
  meshkit::append(bar, meshkit::box(), glm::scale(Mat4(1.0f), Vec3{0.1f, 0.1f, 1.0f}));
  for (MeshVertex& v : bar.vertices) v.colour = {0.8f, 0.2f, 0.1f};
  const RgbaImage picture = meshPicture(bar, 200, 100);
  ASSERT_EQ(picture.width, 200);
  ASSERT_EQ(picture.height, 100);
  ASSERT_EQ(picture.pixels.size(), 200u * 100u * 4u);
  EXPECT_EQ(pixel(picture, 0.0f, 0.0f)[3], 0) << "a clear corner";
  EXPECT_EQ(pixel(picture, 1.0f, 1.0f)[3], 0);
  const std::uint8_t* middle = pixel(picture, 0.5f, 0.5f);
  EXPECT_EQ(middle[3], 255);
  EXPECT_GT(middle[0], 60);
  EXPECT_LE(middle[0], 205);
  EXPECT_GT(middle[0], middle[1] * 2) << "red over green, as painted";
  const Cover c = coverOf(picture);
  EXPECT_NEAR(c.left, 0.06f, 0.03f) << "fitted across, within the margin";
  EXPECT_NEAR(c.right, 0.94f, 0.03f);
  EXPECT_GT(c.top, 0.06f) << "and shorter than the picture is tall";
}

// The picture follows the mesh: a part added on top shows above the rest, and an empty mesh or one
// whose indices name no vertex draws nothing.
TEST(MeshPicture, ThePictureFollowsTheMeshAndNothingComesOfAnEmptyOne) {
  MeshData gun;
  meshkit::append(gun, meshkit::box(), glm::scale(Mat4(1.0f), Vec3{0.1f, 0.1f, 1.0f}));
  const Cover plain = coverOf(meshPicture(gun, 200, 100));
  meshkit::append(gun, meshkit::box(),
                  glm::scale(glm::translate(Mat4(1.0f), Vec3{0.0f, 0.2f, 0.0f}), Vec3{0.1f, 0.2f, 0.3f}));
  const Cover scoped = coverOf(meshPicture(gun, 200, 100));
  EXPECT_GT(scoped.count, plain.count);
  EXPECT_GT(scoped.bottom - scoped.top, plain.bottom - plain.top) << "taller with the part on top";

  EXPECT_EQ(coverOf(meshPicture(MeshData{}, 32, 16)).count, 0);
  MeshData broken;
  broken.vertices.resize(3);
  broken.indices = {0, 1, 7};
  EXPECT_EQ(coverOf(meshPicture(broken, 32, 16)).count, 0);
}

}  // namespace engine
