#pragma once

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace app {

class EventStream;
class HeadlessRunner;

// The window calls this after each frame and before its swap, while the back buffer still holds
// the finished frame: it takes the picture a `screenshot` command is waiting for.
void takeWantedScreenshot(engine::World& world);

// The console's `screenshot PATH`: runs one frame and writes it as a PNG file (the window's
// drawing, or headless the software frame); answers with the file and the frame's size.
void screenshotCommand(engine::World& world, EventStream& events, HeadlessRunner& runner,
                       std::string_view path);

}  // namespace app
