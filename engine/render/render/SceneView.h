#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "math/Math.h"
#include "render/Lighting.h"

namespace engine {

class Appearance;
class GameObject;
class InstanceBatch;
class MeshCollider;
class World;

// The generated meshes every instance is drawn with: one instanced draw per kind. Ellipsoid and
// Taper are the smooth-shaded ones (MeshKit's ellipsoid, and its taper narrowing to a point).
enum class MeshKind { Box, Sphere, Cylinder, Cone, House, Rock, Ellipsoid, Taper, Count };
inline constexpr std::size_t kMeshKindCount = static_cast<std::size_t>(MeshKind::Count);

// The object's world placement (position, rotation, lossy scale) as one matrix: where a mesh of
// unit size is drawn for it.
Mat4 placementOf(const GameObject& object);

// The look's own colour when it sets one (alpha above 0), else the drawing's fallback.
Vec4 lookColour(const Appearance& look, Vec4 fallback);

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

// What the game marks over or in a frame, set by its registered drawing (SceneDrawer); the window
// draws the sights from them. All clear at the start of each gather.
struct ViewMarks {
  bool crosshair = false;      // the crosshair shows
  bool scope = false;          // the sniper scope covers the view
  bool weapon = false;         // the held weapon is drawn, at weaponPlacement
  bool flash = false;          // its muzzle flash is drawn
  bool hitMarker = false;      // a shot just hit a creature
  bool hitHead = false;        // ... in the head: the marker is red
  bool figure = false;         // the player's body is drawn (third person)
  Mat4 weaponPlacement{1.0f};  // the weapon's receiver centre and axes
  std::size_t creatures = 0;   // creatures drawn
};

// What a frame shows of a world, gathered from its objects: the camera, instances per mesh kind,
// the instance batches, the terrain meshes, particles (ParticleField) among the boxes, the decals (MarkRing),
// and the marks the game's drawing sets. The engine draws the main camera, trails, Appearance looks and
// colliders as their shapes; a game adds its own drawing through the world's SceneDrawings. Graphics-free, so
// it is tested headless; the GL renderer draws it. Steady frames allocate nothing (lists keep their
// capacity).
class SceneView {
 public:
  SceneView();

  // Gathers the frame for a screen of the given aspect (width / height).
  void gather(World& world, float aspect);

  const ViewCamera& camera() const { return camera_; }
  const std::vector<DrawInstance>& instances(MeshKind kind) const {
    return instances_[static_cast<std::size_t>(kind)];
  }
  const std::vector<const MeshCollider*>& terrain() const { return terrain_; }
  // The instance batches to draw this frame (active, enabled, not empty), one draw each.
  const std::vector<const InstanceBatch*>& batches() const { return batches_; }
  // The world's lighting (SceneLighting), or the defaults when it sets none.
  const Lighting& lighting() const { return lighting_; }
  // The game clock when the frame was gathered (seconds).
  float time() const { return now_; }
  std::size_t creatureCount() const { return marks_.creatures; }
  // In a level with a living player and the clock running: the crosshair shows.
  bool showCrosshair() const { return marks_.crosshair; }
  // The sniper scope covers the view while the player aims down a sniper rifle's sights.
  bool showScope() const { return marks_.scope; }
  // The selected weapon drawn at the weapon object (in view, or in the third-person figure's
  // hands), and its muzzle flash just after a shot.
  bool showWeapon() const { return marks_.weapon; }
  bool showMuzzleFlash() const { return marks_.flash; }
  // Where the weapon is drawn (its receiver's centre and axes), while it shows.
  const Mat4& weaponPlacement() const { return marks_.weaponPlacement; }
  // Just after a shot of the selected weapon hit a creature: the hit marker, red for the head.
  bool showHitMarker() const { return marks_.hitMarker; }
  // The player's body is drawn (third person, the camera clear of its head).
  bool showFigure() const { return marks_.figure; }
  bool hitMarkerOnHead() const { return marks_.hitHead; }
  // Trails drawn this frame (each a chain of thin boxes between its points).
  std::size_t trailCount() const { return trails_; }
  // Marks lying on surfaces (MarkRing): unit discs across +Y placed by their model, faded by the
  // colour's alpha; the renderer draws them all in one blended call over the scene.
  const std::vector<DrawInstance>& decals() const { return decals_; }

  // For a game's drawing, during a gather.
  void push(MeshKind kind, const Mat4& model, Vec4 colour);
  void pushDecal(const Mat4& model, Vec4 colour);
  ViewMarks& marks() { return marks_; }
  // Looks through `camera` when the scene has no main camera (menus have neither).
  void setCamera(const ViewCamera& camera) { camera_ = camera; }

 private:
  void findCamera(World& world);
  void addTrail(const class TrailRenderer& trail, float now);
  void visit(GameObject& object, float now);
  void addAppearance(GameObject& object);
  void addColliders(GameObject& object);

  ViewCamera camera_;
  Lighting lighting_;
  float now_ = 0.0f;
  std::array<std::vector<DrawInstance>, kMeshKindCount> instances_;
  std::vector<const MeshCollider*> terrain_;
  std::vector<DrawInstance> decals_;
  std::vector<const InstanceBatch*> batches_;
  ViewMarks marks_;
  std::size_t trails_ = 0;
  const class SceneDrawings* drawings_ = nullptr;  // during a gather
};

}  // namespace engine
