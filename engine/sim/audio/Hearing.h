#pragma once

#include "audio/AudioSystem.h"
#include "math/Math.h"

namespace engine {

// How a sound is heard from a listener: its share of the source's level and its pan (-1 left ..
// 1 right). A flat (2D) sound is heard whole and in the middle; a positioned one falls off with
// distance, linearly to its max distance or logarithmically (full within a metre, 1 / distance
// beyond, no lower past its max distance), and pans by the side it is on.
struct Heard {
  float gain = 1.0f;
  float pan = 0.0f;
};
Heard hear(const AudioPlacement& where, Vec3 ear, Vec3 earRight);

}  // namespace engine
