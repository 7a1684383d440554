#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "core/Object.h"
#include "math/Math.h"
#include "content/DinoPose.h"

namespace engine {

class GameObject;
class MeshCollider;
class World;

// The generated meshes every instance is drawn with: one instanced draw per kind.
enum class MeshKind { Box, Sphere, Cylinder, Cone, House, Rock, Count };
inline constexpr std::size_t kMeshKindCount = static_cast<std::size_t>(MeshKind::Count);

struct DrawInstance {
  Mat4 model{1.0f};
  Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
};

struct ViewCamera {
  bool present = false;  // false: nothing in the scene to look through (menus)
  Vec3 position{0.0f, 0.0f, 0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfViewDegrees = 60.0f;  // vertical
  float nearClip = 0.1f;             // metres
  float farClip = 1500.0f;           // metres
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
};

// What a frame shows of a world, gathered from its objects: the camera, instances per mesh kind,
// the terrain meshes, and the player's view state. Graphics-free, so it is tested headless; the GL
// renderer draws it. Steady frames allocate nothing (lists keep their capacity).
class SceneView {
 public:
  static constexpr std::size_t kTrackedCreatures = 256;

  SceneView();

  // Gathers the frame for a screen of the given aspect (width / height).
  void gather(World& world, float aspect);

  const ViewCamera& camera() const { return camera_; }
  const std::vector<DrawInstance>& instances(MeshKind kind) const { return instances_[static_cast<std::size_t>(kind)]; }
  const std::vector<const MeshCollider*>& terrain() const { return terrain_; }
  std::size_t creatureCount() const { return creatures_; }
  // In a level with a living player and the clock running: the crosshair shows.
  bool showCrosshair() const { return crosshair_; }
  // The sniper scope covers the view while the player aims down a sniper rifle's sights.
  bool showScope() const { return scope_; }
  // The selected weapon drawn at the weapon object (in view, or in the third-person figure's
  // hands), and its muzzle flash just after a shot.
  bool showWeapon() const { return weapon_; }
  bool showMuzzleFlash() const { return flash_; }
  // Where the weapon is drawn (its receiver's centre and axes), while it shows.
  const Mat4& weaponPlacement() const { return weaponRoot_; }
  // Just after a shot of the selected weapon hit a creature: the hit marker, red for the head.
  bool showHitMarker() const { return hitMarker_; }
  // The player's body is drawn (third person, the camera clear of its head).
  bool showFigure() const { return figure_; }
  bool hitMarkerOnHead() const { return hitHead_; }
  // Trails drawn this frame (each a chain of thin boxes between its points).
  std::size_t trailCount() const { return trails_; }

  static constexpr float kFlashSeconds = 0.06f;      // game seconds the muzzle flash shows
  static constexpr float kHitMarkerSeconds = 0.25f;  // game seconds the hit marker shows

 private:
  struct Track {
    Handle<GameObject> creature;
    int state = -1;
    float since = 0.0f;  // game clock when the state began
    bool seen = false;
  };

  void findCamera(World& world, float aspect);
  void addWeapon(const GameObject& weapons, float now);
  void addTrail(const class TrailRenderer& trail, float now);
  void visit(GameObject& object, float now);
  void addCreature(GameObject& object, float now);
  void addDinosaur(GameObject& object, int state, float now);
  int clipState(GameObject& object) const;
  void addAppearance(GameObject& object, float now);
  void addFigure(GameObject& object, const Mat4& root);
  void addLimb(Vec3 from, Vec3 to, float thickness, Vec4 colour);
  void addColliders(GameObject& object);
  void push(MeshKind kind, const Mat4& model, Vec4 colour);
  Track& track(GameObject& creature, int state, float now);

  ViewCamera camera_;
  std::array<std::vector<DrawInstance>, kMeshKindCount> instances_;
  std::vector<const MeshCollider*> terrain_;
  std::array<Track, kTrackedCreatures> tracks_{};
  std::size_t trackCount_ = 0;
  std::size_t creatures_ = 0;
  bool crosshair_ = false;
  bool scope_ = false;
  bool killShotRide_ = false;  // the drawn view is the kill-shot view's, not the player's eyes
  bool weapon_ = false;
  bool flash_ = false;
  bool hitMarker_ = false;
  bool hitHead_ = false;
  bool figure_ = false;
  bool thirdPerson_ = false;
  const GameObject* heldWeapons_ = nullptr;  // during a gather: the weapon to draw, if it shows
  Mat4 weaponRoot_{1.0f};
  std::size_t trails_ = 0;
  DinoPose pose_;
};

}  // namespace engine
