/*
 * Fills the GUI's named images for the shop: seven guns rendered from their meshes and a coin
 * computed pixel by pixel. Both kinds are written straight into images held by the world's Gui
 * service, and the version is raised once the pixels are in place. An image that already has
 * content is skipped, so repeated calls cost little.
 */
#include "content/GunPictures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/GunShapes.h"
#include "render/MeshPicture.h"
#include "ui/Gui.h"

namespace content {

namespace {
using engine::Vec3;

constexpr int kPictureWidth = 320;  // pixels, about what a card shows at 1920 x 1080
constexpr int kPictureHeight = 200;
constexpr int kCoinSize = 64;

// A gold coin with a rim and a raised middle, lit from the top left, on a clear ground.
void drawCoin(engine::GuiImage& image) {
  image.width = image.height = kCoinSize;
  image.rgba.assign(static_cast<std::size_t>(kCoinSize * kCoinSize * 4), 0);
  const float r = kCoinSize * 0.5f;
  for (int y = 0; y < kCoinSize; ++y) {
    for (int x = 0; x < kCoinSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - r) / r, dy = (static_cast<float>(y) + 0.5f - r) / r;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Distance inside the edge in pixels, so only the outermost pixel fades: at d = 0.99, 0.01 *
      // 32 gives an alpha of 0.32.
      const float cover = std::clamp((1.0f - d) * r, 0.0f, 1.0f);
      if (cover <= 0.0f) continue;
      const bool rim = d > 0.78f || (d > 0.52f && d < 0.6f);
      const float light = 0.85f + 0.3f * (-dx - dy) * 0.5f;
      Vec3 c = rim ? Vec3{0.78f, 0.52f, 0.1f} : Vec3{1.0f, 0.8f, 0.22f};
      // Light passes 1 towards the top left (about 1.06 at the edge), which would overflow the
      // byte conversion below without this clamp.
      c = glm::clamp(c * light, Vec3{0.0f}, Vec3{1.0f});
      std::uint8_t* out = &image.rgba[static_cast<std::size_t>((y * kCoinSize + x) * 4)];
      out[0] = static_cast<std::uint8_t>(c.x * 255.0f);
      out[1] = static_cast<std::uint8_t>(c.y * 255.0f);
      out[2] = static_cast<std::uint8_t>(c.z * 255.0f);
      out[3] = static_cast<std::uint8_t>(cover * 255.0f);
    }
  }
  ++image.version;
}
}  // namespace

const char* gunPictureName(int k) {
  static constexpr std::array<const char*, 7> kNames = {"gunPicture0", "gunPicture1", "gunPicture2",
                                                        "gunPicture3", "gunPicture4", "gunPicture5",
                                                        "gunPicture6"};
  return kNames[static_cast<std::size_t>(std::clamp(k, 0, 6))];
}

// Slot 1, the pistol, has no picture: k = 0 gives slot 2, the carbine, and k = 6 slot 8. Outside 0
// to 6 gunShape falls back to the pistol, whereas gunPictureName clamps to the nearest name.
engine::MeshData pictureMesh(int k) { return gunMesh(k + 2); }

void makeShopPictures(engine::World& world) {
  engine::Gui& gui = world.service<engine::Gui>();
  for (int k = 0; k < 7; ++k) {
    engine::GuiImage& image = gui.image(gunPictureName(k));
    if (!image.empty()) continue;
    engine::RgbaImage picture = engine::meshPicture(pictureMesh(k), kPictureWidth, kPictureHeight);
    image.width = picture.width;
    image.height = picture.height;
    image.rgba = std::move(picture.pixels);
    ++image.version;
  }
  if (engine::GuiImage& coin = gui.image(kCoinPicture); coin.empty()) drawCoin(coin);
}

}  // namespace content
