#pragma once

namespace engine {
class World;
}

namespace content {

// Scene 0: a screen that says the game is loading, and the hand-over to the menu.
void buildLoadingScene(engine::World& world);

}  // namespace content
