/*
 * Checks the path from a frame source to an encoded PNG. A source fills an RgbImage with three
 * bytes per pixel, row width times height, and encodePng turns such an image into file bytes. Both
 * report failure by returning false, and the tests require their outputs to be emptied then, so
 * stale data cannot pass for a result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "os/Screen.h"
#include "render/Frames.h"
#include "render/Png.h"
#include "render/SoftwareFrame.h"
#include "tests/core/TestWorld.h"

using namespace engine;

namespace {

// Needs four bytes from `at` on, with no bounds check; bytes 0, 0, 0, 3 give 3.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         std::uint32_t{b[at + 3]};
}

// A game's screen of a given size, outside any world.
struct ScreenSize {
  // Declared before `screen`, whose initialiser uses it: members are built in declaration order.
  AppContext context;
  Screen& screen = context.service<Screen>();
  ScreenSize(int w, int h) { screen.setSize(w, h); }
};

class FixedSource : public FrameSource {
 public:
  bool read(RgbImage& image, std::string& /*error*/) override {
    image.width = 2;
    image.height = 1;
    image.pixels = {1, 2, 3, 4, 5, 6};
    return true;
  }
};

}  // namespace

TEST(SoftwareFrame, IsTheScreensSizeInOneColour) {
  ScreenSize size(64, 32);
  SoftwareFrame frame(size.screen);
  RgbImage image;
  std::string error;
  ASSERT_TRUE(frame.read(image, error)) << error;
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 32);
  ASSERT_EQ(image.pixels.size(), 64u * 32u * 3u);
  for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
    ASSERT_EQ(image.pixels[i], SoftwareFrame::kClearRed);
    ASSERT_EQ(image.pixels[i + 1], SoftwareFrame::kClearGreen);
    ASSERT_EQ(image.pixels[i + 2], SoftwareFrame::kClearBlue);
  }
}

TEST(SoftwareFrame, AScreenWithoutPixelsCannotBeRead) {
  struct Case {
    int width, height;
  };
  for (Case c : {Case{0, 0}, Case{0, 100}, Case{100, 0}, Case{100000, 100000}}) {
    ScreenSize size(c.width, c.height);
    SoftwareFrame frame(size.screen);
    RgbImage image;
    // Leftover pixels, so the emptiness check below proves that a failed read clears them.
    image.pixels.resize(30);
    std::string error;
    EXPECT_FALSE(frame.read(image, error)) << c.width << "x" << c.height;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_EQ(image.width, 0);
  }
}

TEST(Frames, AnInstalledSourceReplacesTheSoftwareFrame) {
  engine::test::TestWorld t;
  Frames& frames = t.world->service<Frames>();
  EXPECT_NE(dynamic_cast<SoftwareFrame*>(&frames.source()), nullptr);
  FixedSource window;
  frames.install(&window);
  EXPECT_EQ(&frames.source(), &window);
  // `window` is a local destroyed before `t`, so it is uninstalled while it still exists.
  frames.install(nullptr);
  EXPECT_NE(dynamic_cast<SoftwareFrame*>(&frames.source()), nullptr);
}

TEST(Png, EncodesAnRgbImageWithItsSize) {
  RgbImage image;
  image.width = 3;
  image.height = 2;
  image.pixels.assign(image.byteCount(), 200);
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(encodePng(image, png));
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The 8-byte signature plus the 25-byte IHDR chunk (length 4, type 4, data 13, CRC 4) make 33,
  // which keeps the fixed offsets below in range.
  ASSERT_GT(png.size(), 33u);
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(bigEndian(png, 16), 3u);
  EXPECT_EQ(bigEndian(png, 20), 2u);
  EXPECT_EQ(png[24], 8);  // bits per channel
  EXPECT_EQ(png[25], 2);  // colour type: RGB
  // The closing chunk has no data, so its type sits just before the last four CRC bytes.
  EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
}

TEST(Png, RefusesImagesThatDoNotHoldTheirPixels) {
  struct Case {
    int width, height;
    std::size_t bytes;
  };
  // A 2x2 image needs 2 * 2 * 3 = 12 bytes, so 11 and 13 miss by one either way.
  for (Case c : {Case{0, 0, 0}, Case{2, 2, 11}, Case{-1, 4, 12}, Case{2, 2, 13}}) {
    RgbImage image;
    image.width = c.width;
    image.height = c.height;
    image.pixels.resize(c.bytes);
    std::vector<std::uint8_t> png = {1, 2, 3};
    EXPECT_FALSE(encodePng(image, png)) << c.width << "x" << c.height << " " << c.bytes;
    EXPECT_TRUE(png.empty());
  }
}
