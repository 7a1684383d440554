#pragma once

#include <array>
#include <cstddef>

#include "content/DinoMotion.h"
#include "content/DinoPose.h"
#include "core/Object.h"
#include "math/Math.h"
#include "render/SceneDrawer.h"

namespace engine {
class GameObject;
class TrailRenderer;
}  // namespace engine

namespace content {

// How the game draws itself beyond the engine's shapes, through the scene view's hook: creatures
// (a HealthUnit) and dinosaur looks as dinosaurs, in the pose of their DinoBody (which their hit
// parts follow) or, without one, posed by their animation state or clips, the player's figure and held
// weapon, bullets in flight, scenery named for what it is (a house, a tree, a rock), and the view's marks:
// the crosshair, the scope, the hit marker, the muzzle flash. Without a main camera it looks through the
// player's eyes. The player's own body and a creature's parts are not scenery. Steady frames allocate
// nothing.
class GameDrawing final : public engine::SceneDrawer {
 public:
  static constexpr std::size_t kTrackedCreatures = 256;
  static constexpr float kFlashSeconds = 0.06f;      // game seconds the muzzle flash shows
  static constexpr float kHitMarkerSeconds = 0.25f;  // game seconds the hit marker shows
  static constexpr float kEyesSeenMetres = 30.0f;    // a dinosaur's eyes are drawn nearer than this

  void beginGather(engine::World& world, engine::SceneView& view, float aspect) override;
  bool drawObject(engine::GameObject& object, engine::SceneView& view, float now) override;
  bool drawBox(const engine::GameObject& object, const engine::Mat4& base, engine::Vec3 size,
               engine::SceneView& view) override;
  void endGather(engine::World& world, engine::SceneView& view, float now) override;

 private:
  // The motion of a creature drawn without a posed body of its own (DinoBody).
  struct Track {
    engine::Handle<engine::GameObject> creature;
    DinoMotion motion;
    bool seen = false;
  };

  void lookThroughThePlayer(const engine::GameObject& player, engine::SceneView& view, float aspect);
  void addWeapon(const engine::GameObject& weapons, engine::SceneView& view, float now);
  void addBullet(const engine::GameObject& bullet, engine::SceneView& view);
  // Draws it when it is in view; true when it was.
  bool addDinosaur(engine::GameObject& object, engine::SceneView& view, float now);
  void addFigure(engine::GameObject& object, engine::SceneView& view);
  Track& track(engine::GameObject& creature);

  std::array<Track, kTrackedCreatures> tracks_{};
  std::size_t trackCount_ = 0;
  Track overflow_;             // more creatures than the table holds: they pose without timing
  bool killShotRide_ = false;  // the drawn view is the kill-shot view's, not the player's eyes
  bool thirdPerson_ = false;
  float aspect_ = 0.0f;                              // width over height of the view being gathered
  const engine::GameObject* heldWeapons_ = nullptr;  // during a gather: the weapon to draw, if it shows
  DinoPose pose_;
};

// Registers the game's drawing with the world's scene drawings (once per world).
void registerDrawing(engine::World& world);

}  // namespace content
