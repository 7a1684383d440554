#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

// The first screen's backdrop, drawn by the renderer like a level: the level's ground with a few
// trees and rocks and three dinosaurs grazing in view of a fixed camera tagged MainCamera. The
// loading screen and the menu stand in front of it.
void buildHuntingView(engine::World& world);

// The game's title in large letters over the middle of the canvas, as widget "title".
void addTitle(engine::World& world, engine::GameObject& canvas);

}  // namespace content
