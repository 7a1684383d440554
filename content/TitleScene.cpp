#include "content/TitleScene.h"

#include <cctype>
#include <string>

#include "content/LevelGround.h"
#include "content/ModeLighting.h"
#include "content/TitleLens.h"
#include "core/World.h"
#include "render/Appearance.h"
#include "render/Camera.h"
#include "render/Lighting.h"
#include "services/QvGlobals.h"
#include "ui/RectPlacement.h"
#include "ui/Text.h"

namespace content {

namespace {
using engine::Appearance;
using engine::Vec3;

// Where the camera stands: the first placement's meadow, looking north over the herd.
constexpr Vec3 kCameraAt{150.0f, 2.4f, 112.0f};
constexpr float kCameraPitch = 4.0f;  // degrees down

void scenery(engine::World& world, const char* name, Appearance::Look look, float x, float z, Vec3 size) {
  engine::GameObject& o = world.createObject(name);
  o.transform().setPosition({x, groundHeight(x, z) - 0.2f, z});
  auto& appearance = o.addComponent<Appearance>();
  appearance.look = look;
  appearance.size = size;
}

void dinosaur(engine::World& world, const char* name, float x, float z, float yaw, float scale) {
  engine::GameObject& o = world.createObject(name);
  o.transform().setPosition({x, groundHeight(x, z), z});
  o.transform().setEulerAngles({0.0f, yaw, 0.0f});
  o.transform().setLocalScale(Vec3{scale});
  o.addComponent<Appearance>().look = Appearance::Look::Dinosaur;
}
}  // namespace

void buildHuntingView(engine::World& world) {
  // The lighting is the world's and outlives a scene: left alone, the menu would keep the sky of
  // the level last played.
  world.service<engine::SceneLighting>().lighting = titleLighting();
  buildGround(world);
  engine::GameObject& eye = world.createObject("TitleCamera");
  eye.setTag(std::string(engine::Camera::kMainCameraTag));
  eye.transform().setPosition(
      {kCameraAt.x, groundHeight(kCameraAt.x, kCameraAt.z) + kCameraAt.y, kCameraAt.z});
  eye.transform().setEulerAngles({kCameraPitch, 0.0f, 0.0f});
  eye.addComponent<engine::Camera>().fieldOfView = 55.0f;
  eye.addComponent<TitleLens>();

  // To both sides of the menu's column of buttons, which covers the middle of the view.
  dinosaur(world, "TitleTrex", 164.0f, 146.0f, 235.0f, 1.0f);
  dinosaur(world, "TitleTriceratops", 135.0f, 138.0f, 120.0f, 1.0f);
  dinosaur(world, "TitleRaptor", 144.0f, 125.0f, 105.0f, 1.0f);
  const struct {
    const char* name;
    Appearance::Look look;
    float x, z;
    Vec3 size;
  } props[] = {
      {"TitleTree1", Appearance::Look::Tree, 128.0f, 150.0f, {1.0f, 9.0f, 1.0f}},
      {"TitleTree2", Appearance::Look::Tree, 171.0f, 160.0f, {1.2f, 11.0f, 1.2f}},
      {"TitleTree3", Appearance::Look::Tree, 118.0f, 172.0f, {1.0f, 8.0f, 1.0f}},
      {"TitleTree4", Appearance::Look::Tree, 184.0f, 136.0f, {0.9f, 7.5f, 0.9f}},
      {"TitleTree5", Appearance::Look::Tree, 160.0f, 190.0f, {1.1f, 10.0f, 1.1f}},
      {"TitleRock1", Appearance::Look::Rock, 143.0f, 121.0f, {1.6f, 0.9f, 1.3f}},
      {"TitleRock2", Appearance::Look::Rock, 163.0f, 126.0f, {2.4f, 1.4f, 2.0f}},
  };
  for (const auto& p : props) scenery(world, p.name, p.look, p.x, p.z, p.size);
}

void addTitle(engine::World& world, engine::GameObject& canvas) {
  engine::GameObject& title = world.createObject("title", &canvas.transform());
  auto& place = title.addComponent<engine::RectPlacement>();
  // Just above the middle, where the screens' columns of buttons stand: on a screen as tall as the
  // reference that is 90 units under its top edge, and on a taller one (a phone held upright) it
  // stays over the buttons instead of leaving the sky between.
  place.anchorMin = place.anchorMax = {0.5f, 0.5f};
  place.pivot = {0.5f, 1.0f};
  place.size = {900.0f, 200.0f};
  place.anchoredPosition = {0.0f, engine::UiFrame::kReference.y * 0.5f - 90.0f};
  std::string name(hunt::QvGlobals::GameTitle());
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto& text = title.addComponent<engine::Text>(name);
  text.size = 120.0f;
  text.colour = {1.0f, 0.92f, 0.6f, 1.0f};
  text.shadow = true;
}

}  // namespace content
