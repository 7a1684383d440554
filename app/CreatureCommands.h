#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace app {

// "roamers": every dinosaur of the open ground (Enemy and EnemyPlayer) with its kind, place,
// heading, clip and its target or route state; and the player's hit points and hits taken.
nlohmann::ordered_json describeRoamers(engine::World& world);

}  // namespace app
