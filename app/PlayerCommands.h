#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace app {

// "camera" and "player": the view's and the player's state, while they exist (empty otherwise).
nlohmann::ordered_json describePlayerSide(engine::World& world);

// The console's player-side commands, whole lines split in words: `input ...`, `camera`,
// `player ...`, `collider box ...`, `weapon ...`. Fills answer, or problem (a usage line or what is missing)
// and returns false.
bool applyPlayerCommand(engine::World& world, const std::vector<std::string_view>& words,
                        nlohmann::ordered_json& answer, std::string& problem);

}  // namespace app
