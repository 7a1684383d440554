#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace app {

// The interface as a player would see it: "objects" (names of active objects that carry a text or
// a button), "texts" (name to text of every active text) and "buttons" (every button's name,
// interactable flag and whether a press would fire now).
nlohmann::ordered_json describeWidgets(engine::World& world);

// Presses the index-th button (0 = the first created) named `name` as a player would. On refusal
// returns false and says why: missing, hidden or not interactable.
bool pressButton(engine::World& world, std::string_view name, std::size_t index, std::string& problem);

}  // namespace app
