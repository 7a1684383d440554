#pragma once

namespace engine {
class World;
}

namespace content {

// The game's scene numbers.
inline constexpr int kLoadingScene = 0;

// Registers every scene builder and template of the game, and its drawing, with the world.
void registerScenes(engine::World& world);

}  // namespace content
