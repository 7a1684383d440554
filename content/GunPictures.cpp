#include "content/GunPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "fps/PlayerArsenal.h"
#include "render/MeshPicture.h"
#include "ui/Gui.h"

namespace content {

namespace {
using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

constexpr Vec4 kGunMetal{0.16f, 0.16f, 0.18f, 1.0f};
constexpr Vec4 kGunStock{0.36f, 0.22f, 0.12f, 1.0f};
constexpr int kPictureWidth = 320;  // pixels, about what a card shows at 1920 x 1080
constexpr int kPictureHeight = 200;
constexpr int kCoinSize = 64;

void addPart(engine::MeshData& into, const engine::MeshData& shape, const Mat4& placement, Vec4 colour) {
  const std::size_t first = into.vertices.size();
  engine::meshkit::append(into, shape, placement);
  for (std::size_t i = first; i < into.vertices.size(); ++i) into.vertices[i].colour *= Vec3(colour);
}

// A gold coin with a rim and a raised middle, lit from the top left, on a clear ground.
void drawCoin(engine::GuiImage& image) {
  image.width = image.height = kCoinSize;
  image.rgba.assign(static_cast<std::size_t>(kCoinSize * kCoinSize * 4), 0);
  const float r = kCoinSize * 0.5f;
  for (int y = 0; y < kCoinSize; ++y) {
    for (int x = 0; x < kCoinSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - r) / r, dy = (static_cast<float>(y) + 0.5f - r) / r;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float cover = std::clamp((1.0f - d) * r, 0.0f, 1.0f);
      if (cover <= 0.0f) continue;
      const bool rim = d > 0.78f || (d > 0.52f && d < 0.6f);
      const float light = 0.85f + 0.3f * (-dx - dy) * 0.5f;
      Vec3 c = rim ? Vec3{0.78f, 0.52f, 0.1f} : Vec3{1.0f, 0.8f, 0.22f};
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
  static constexpr std::array<const char*, 7> kNames = {"gunPicture0", "gunPicture1", "gunPicture2", "gunPicture3",
                                                        "gunPicture4", "gunPicture5", "gunPicture6"};
  return kNames[static_cast<std::size_t>(std::clamp(k, 0, 6))];
}

engine::MeshData pictureMesh(int k) {
  // The held weapon's boxes and barrel (the arsenal's slot k + 2), the rifles longer and scoped.
  const int slot = k + 2;
  const bool rifle = engine::PlayerArsenal::isSniperSlot(slot);
  const float barrel = rifle ? 0.55f : 0.38f;
  const engine::MeshData box = engine::meshkit::box();
  const engine::MeshData cylinder = engine::meshkit::cylinder(12);
  const Mat4 alongZ = glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), Vec3{1.0f, 0.0f, 0.0f}));
  engine::MeshData mesh;
  addPart(mesh, box, glm::scale(Mat4(1.0f), Vec3{0.05f, 0.07f, 0.22f}), kGunMetal);
  addPart(mesh, box, glm::scale(glm::translate(Mat4(1.0f), Vec3{0.0f, -0.07f, -0.05f}), Vec3{0.04f, 0.1f, 0.05f}),
          kGunStock);
  addPart(mesh, box, glm::scale(glm::translate(Mat4(1.0f), Vec3{0.0f, -0.03f, -0.2f}), Vec3{0.045f, 0.08f, 0.2f}),
          kGunStock);
  if (rifle) {
    addPart(mesh, cylinder,
            glm::scale(glm::translate(Mat4(1.0f), Vec3{0.0f, 0.055f, -0.08f}) * alongZ, Vec3{0.035f, 0.2f, 0.035f}),
            kGunMetal);
  }
  addPart(mesh, cylinder,
          glm::scale(glm::translate(Mat4(1.0f), Vec3{0.0f, 0.01f, 0.11f}) * alongZ, Vec3{0.022f, barrel, 0.022f}),
          kGunMetal);
  return mesh;
}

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
