#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

// Where the scenes' widgets sit on the screen, in units of the interface's reference resolution: root
// canvases fill it, panels cover it with their widgets in a centred column or grid, bars hug an edge. Applied
// once a scene is built; the game may move widgets later (the shop's scroll position).
void layOutMenu(engine::World& world);
void layOutLevel(engine::World& world);
void layOutLoading(engine::World& world);

}  // namespace content
