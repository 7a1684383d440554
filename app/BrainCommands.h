#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace app {

// "creatures": every creature brain of the scene (position, yaw, running routines, animation
// state, agent, patrol, hit points, faction, sense flags); "roster": the live brains in list order;
// "sounds": the most recent sound events.
nlohmann::ordered_json describeCreatures(engine::World& world);

// `spawn`, `creature`, `use` and `roster` (words[0] is the command). Returns false with a usage
// line or the reason; on success `answer` holds the answer's fields.
bool applyCreatureCommand(engine::World& world, const std::vector<std::string_view>& words,
                          std::string& problem, nlohmann::ordered_json& answer);

}  // namespace app
