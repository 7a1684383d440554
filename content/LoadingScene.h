#pragma once

namespace engine {
class World;
}

namespace content {

// Scene 0: a screen that says the game is loading.
void buildLoadingScene(engine::World& world);

}  // namespace content
