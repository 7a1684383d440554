#pragma once

#include "render/MeshKit.h"

namespace engine {
class World;
}

namespace content {

// The name of shop gun k's picture (0 to 6) among the GUI's images, and of the coin's.
const char* gunPictureName(int k);
inline constexpr const char* kCoinPicture = "coin";

// The mesh shop gun k's picture is drawn from: its shape, as the player holds it (GunShapes).
engine::MeshData pictureMesh(int k);

// Draws the shop's pictures into the world's GUI, once: a scene built again finds them made.
void makeShopPictures(engine::World& world);

}  // namespace content
