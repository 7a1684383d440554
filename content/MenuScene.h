#pragma once

#include <array>

namespace engine {
class World;
}

namespace content {

inline constexpr int kMenuScene = 1;

// The shop's prices, gun 0 to 6; guns 4 to 6 are the sniper rifles and cost the most.
inline constexpr std::array<int, 7> kGunPrices = {300, 800, 1500, 2500, 4000, 6000, 8000};

// Scene 1: the main menu with its panels, the three modes of ten levels, the gun shop and the
// video bonus.
void buildMenuScene(engine::World& world);

}  // namespace content
