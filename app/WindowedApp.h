#pragma once

namespace app {

struct Options;

// Runs the game in a window: the same session, console and scenes as the headless runner, drawn
// with OpenGL and played with mouse, keyboard or a controller. Exit code 2, with a message, when
// there is no display or no OpenGL 3.3 context.
int runWindowed(const Options& options);

}  // namespace app
