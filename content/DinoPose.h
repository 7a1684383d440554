#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "math/Math.h"

namespace content {

// The body plan of one dinosaur kind: a few generated parts, coloured per kind.
enum class DinoPlan { BigBiped, Raptor, Horned, LongNeck };

struct DinoKind {
  DinoPlan plan = DinoPlan::BigBiped;
  engine::Vec3 skin{0.45f, 0.5f, 0.3f};
  engine::Vec3 belly{0.7f, 0.68f, 0.5f};
  float length = 6.0f;  // metres nose to tail tip at scale 1
};

// The kind of a creature from its name ("Trex 2", "raptor", "Triceratops"); an unknown name
// picks a plan and shade from a hash of the name, so each creature keeps its look.
DinoKind dinoKindFromName(std::string_view name);

// The integer "AnimState" a creature's animation controller holds: 0 idle, 1 walk, 2 run,
// 3 attack, 5 dead.
enum class DinoAnim { Idle = 0, Walk = 1, Run = 2, Attack = 3, Dead = 5 };

enum class PartShape { Sphere, Box, Cone };

struct PosedPart {
  PartShape shape = PartShape::Box;
  engine::Mat4 placement{1.0f};  // unit shape to the creature's local space (feet at origin, +Z forward)
  engine::Vec3 colour{1.0f, 1.0f, 1.0f};
};

struct DinoPose {
  static constexpr std::size_t kMaxParts = 12;
  std::array<PosedPart, kMaxParts> parts;
  std::size_t count = 0;
};

// Poses the kind for an animation state. `cycleSeconds` drives breathing and leg cycles (any
// running clock); `stateSeconds` is how long the state has lasted (the attack lunge and the death
// fall play out over it). Unknown states pose as idle. Allocates nothing.
void poseDinosaur(const DinoKind& kind, int animState, float cycleSeconds, float stateSeconds, DinoPose& out);

}  // namespace content
