#pragma once

#include <cstdint>

namespace engine {

// How a tween's progress maps to its value; the names follow the usual easing curves.
enum class Ease : std::uint8_t { Linear, QuadIn, QuadOut, CubicIn, CubicOut };

// Which clock drives a tween. Real-clock tweens keep playing while the game is paused (time
// scale 0), which suits interface feedback.
enum class TweenClock : std::uint8_t { Game, Real };

struct TweenOptions {
  Ease ease = Ease::Linear;
  TweenClock clock = TweenClock::Game;
};

}  // namespace engine
