#pragma once

#include <cstdint>

#include "content/LevelSetting.h"
#include "content/SceneryScatter.h"
#include "render/MeshKit.h"

namespace content {

// The shapes the level's scenery is drawn with, generated in code in the setting's colours. Each
// kind's shape stands on its local origin (y = 0), centred on X and Z, at the size
// sceneryNominalSize gives; an item is drawn at its own size by scaling the shape by the ratio.
engine::MeshData sceneryMesh(SceneryKind kind, const LevelSetting& setting);
// The solid part of a kind's shape, in the same space as its drawn shape: what stops a walker and
// a shot. A tree's trunk (a shot through the leaves goes on), a rock's, a fence's and a prop's
// whole shape; nothing of a bush or grass, which a walker pushes through.
engine::MeshData scenerySolid(SceneryKind kind, const LevelSetting& setting);
engine::Vec3 sceneryNominalSize(SceneryKind kind, const LevelSetting& setting);

// A house in metres round its floor's centre: plank walls on a stone footing, a tiled gable roof
// along X with a chimney, a door on the +Z side and windows round it. `size` is the footprint
// (x, z) and the height to the ridge (y); `seed` varies its colours.
engine::MeshData houseMesh(engine::Vec3 size, std::uint32_t seed);

}  // namespace content
