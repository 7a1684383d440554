#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace app {

// The game's side of the console: its run state and the commands that drive a level.

// "run": the run counters, the level flow's `once` and the player's pause mark;
// "delayedCalls": the pending delayed calls by object and name, with how many and the earliest due.
nlohmann::ordered_json describeRun(engine::World& world);

// "menu" (only while the menu controller lives): each mode's lock and open levels as the menu
// shows them, the owned guns, and the video bonus (available, countdown).
nlohmann::ordered_json describeMenu(engine::World& world);

// "scenery" (in a level): the mode's setting and how many trees, bushes, rocks, grass tufts, fence
// segments and props its scatter placed, and the instance batches they are drawn with.
nlohmann::ordered_json describeScenery(engine::World& world);

// Shifts the UTC clock the game reads, as a change of the device's clock would.
void setUtcOffset(engine::World& world, double seconds);

// Sets the level and loads the level scene, as the menu's level button does minus its ad counting.
void playLevel(engine::World& world, int level);

// Kills up to `count` live creatures of the active level group through their damage entry, as a
// shot would; returns how many died, or nothing with a reason when there is no level group.
std::optional<int> killCreatures(engine::World& world, int count, std::string& problem);

// Hurts the player through its damage entry; false with a reason when there is no player.
bool hurtPlayer(engine::World& world, float amount, std::string& problem);

}  // namespace app
