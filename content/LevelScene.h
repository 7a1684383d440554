#pragma once

namespace engine {
class World;
}

namespace content {

inline constexpr int kLevelScene = 2;

// Scene 2: the hunt level with its panels, the player and its weapons, and the 30 creature groups.
void buildLevelScene(engine::World& world);

}  // namespace content
