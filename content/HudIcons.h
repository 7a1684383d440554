#pragma once

namespace engine {
class ShapePicture;
}  // namespace engine

namespace content {

// The in-play display's icons, drawn from rectangles and discs: a dinosaur beside the kill
// counter, a coin beside the run's coins, a first-aid cross before the health bar.
void drawDinosaurIcon(engine::ShapePicture& picture);
void drawCoinIcon(engine::ShapePicture& picture);
void drawHealthIcon(engine::ShapePicture& picture);

}  // namespace content
