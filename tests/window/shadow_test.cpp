#include <gtest/gtest.h>

#include <cmath>

#include "fps/HealthUnit.h"
#include "physics/MeshCollider.h"
#include "render/Camera.h"
#include "render/Lighting.h"
#include "tests/window/WindowRig.h"

namespace engine {
namespace {

using test::WindowRig;

// A dinosaur standing on flat ground at midday, seen from straight above, with the light's own
// direction known: its shadow falls beside its feet, away from the sun.
struct SunlitCreature {
  WindowRig rig{480, 480};
  Vec3 feet{0.0f, 0.0f, 10.0f};
  Vec3 away;  // along the ground, the way the light travels

  explicit SunlitCreature(bool shadows) {
    if (!rig.ready()) return;
    Lighting& light = rig.world->service<SceneLighting>().lighting;
    light.shadows = shadows;
    light.fogDensity = 0.0f;
    away = math::normalized(Vec3{light.sunDirection.x, 0.0f, light.sunDirection.z});
    rig.world->createObject("Ground").addComponent<MeshCollider>().setMesh(
        {{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}}, {0, 1, 2, 0, 2, 3});
    GameObject& dino = rig.world->createObject("Trex");
    dino.transform().setPosition(feet);
    // Side on to the light, so that its shadow falls clear of its own body.
    const float yaw = glm::degrees(std::atan2(away.z, -away.x));
    dino.transform().setEulerAngles({0.0f, yaw, 0.0f});
    dino.addComponent<HealthUnit>();
    GameObject& eye = rig.world->createObject("Eye");
    eye.setTag("MainCamera");
    eye.transform().setPosition(feet + Vec3{0.0f, 14.0f, 0.0f});
    eye.transform().setEulerAngles({90.0f, 0.0f, 0.0f});  // straight down
    eye.addComponent<Camera>().fieldOfView = 50.0f;
    rig.frames(3);
  }

  // Mean brightness of a small patch of the frame round a world point.
  float brightness(Vec3 point) const {
    const ViewCamera& camera = rig.renderer->view().camera();
    Vec4 clip = camera.projection * camera.view * Vec4(point, 1.0f);
    int cx = static_cast<int>((0.5f + 0.5f * clip.x / clip.w) * static_cast<float>(rig.width));
    int cy = static_cast<int>((0.5f - 0.5f * clip.y / clip.w) * static_cast<float>(rig.height));
    float sum = 0.0f;
    int n = 0;
    for (int y = cy - 3; y <= cy + 3; ++y) {
      for (int x = cx - 3; x <= cx + 3; ++x) {
        test::Rgb c = rig.atPixel(x, y);
        sum += static_cast<float>(c.r + c.g + c.b) / 3.0f;
        ++n;
      }
    }
    return sum / static_cast<float>(n);
  }
};

TEST(Shadows, ACreatureInTheSunDarkensTheGroundBesideItsFeetAndNotThreeMetresOn) {
  SunlitCreature scene(true);
  ASSERT_TRUE(scene.rig.ready());
  const Vec3 beside = scene.feet + scene.away * 2.0f;
  const float shaded = scene.brightness(beside);
  const float open = scene.brightness(beside + scene.away * 3.0f);
  EXPECT_LT(shaded, open * 0.75f) << shaded << " against " << open;
}

TEST(Shadows, WithShadowsOffTheGroundBesideTheFeetIsAsBrightAsThreeMetresOn) {
  SunlitCreature scene(false);
  ASSERT_TRUE(scene.rig.ready());
  const Vec3 beside = scene.feet + scene.away * 2.0f;
  const float shaded = scene.brightness(beside);
  const float open = scene.brightness(beside + scene.away * 3.0f);
  EXPECT_NEAR(shaded, open, open * 0.1f) << shaded << " against " << open;
  EXPECT_EQ(scene.rig.renderer->shadowDrawCalls(), 0);
}

}  // namespace
}  // namespace engine
