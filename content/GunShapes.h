#pragma once

#include <array>
#include <cstddef>

#include "math/Math.h"
#include "render/MeshKit.h"
#include "render/SceneView.h"

namespace content {

// One piece of a gun: a unit mesh placed in the gun's own frame.
struct GunPart {
  engine::MeshKind kind = engine::MeshKind::Box;
  engine::Mat4 placement{1.0f};
  engine::Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
};

// What a gun looks like, built from parts (receiver, barrel, grip, stock, sights, a scope on the
// rifles). Its frame is in metres with the origin at the receiver's centre, +Z out of the muzzle
// and +Y up. Only boxes and cylinders: spheres are the view's head and flash.
struct GunShape {
  static constexpr std::size_t kMaxParts = 24;
  std::array<GunPart, kMaxParts> parts{};
  std::size_t count = 0;
  float sightHeight = 0.0f;  // metres of the line of sight above the receiver's centre
  float muzzle = 0.0f;       // metres ahead of the receiver's centre where the muzzle ends
  bool hasScope = false;
  // Grip and fore-end, where the hands hold it.
  engine::Vec3 grip{0.0f, 0.0f, 0.0f};
  engine::Vec3 foreEnd{0.0f, 0.0f, 0.0f};

  // The corners of the box that holds every part.
  engine::Vec3 lowest() const;
  engine::Vec3 highest() const;
};

// The shape of the weapon in slot 1 to 8, as the arsenal numbers them (1 the pistol, slot k + 2
// shop gun k, 6 to 8 the scoped rifles); any other slot gives the pistol's.
const GunShape& gunShape(int slot);
inline const GunShape& shopGunShape(int gun) { return gunShape(gun + 2); }

// The gun's parts baked into one mesh, their colours in its vertex colours: a picture of it.
engine::MeshData gunMesh(int slot);

}  // namespace content
