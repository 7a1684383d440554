#pragma once

namespace engine {

// Whether there is a display to open a window on: SDL_VIDEODRIVER, DISPLAY or WAYLAND_DISPLAY
// names one. Reads only the environment, so a program that never opens a window can ask.
bool displayAvailable();

}  // namespace engine
