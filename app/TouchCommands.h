#pragma once

#include <span>
#include <string_view>

namespace engine {
class World;
}

namespace app {

class EventStream;
class HeadlessRunner;

// The console's `touch`: `touch down|move|up ID X Y` feeds one finger event (pixels from the
// top-left corner) to the same touch translator the window's finger events reach, then runs one
// frame; plain `touch` describes the controls. Both answer with what shows and what fingers hold.
void touchCommand(engine::World& world, EventStream& events, HeadlessRunner& runner,
                  std::span<const std::string_view> words);

}  // namespace app
