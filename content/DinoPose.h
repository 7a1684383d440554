#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "math/Math.h"

namespace content {

// The body plan of one dinosaur kind. Each has one table of parts (content/DinoPose.cpp) from which
// both its drawing and its head and body colliders are posed.
enum class DinoPlan {
  BigBiped,  // a huge head on a deep body, two thick legs, small arms
  Raptor,    // lean, a long stiff tail, a jawed head on a neck
  Plated,    // four legs, plates along the back, a spiked tail
  Horned,    // four legs, a frilled head with horns
  LongNeck,  // four column legs, a long neck and tail
};

struct DinoKind {
  DinoPlan plan = DinoPlan::BigBiped;
  engine::Vec3 skin{0.45f, 0.5f, 0.3f};
  engine::Vec3 belly{0.7f, 0.68f, 0.5f};
  float length = 10.7f;    // metres nose to tail tip
  float walkSpeed = 1.0f;  // metres per second the feet keep pace with while walking
  float runSpeed = 4.0f;   // ... and while running
};

// The kind of a creature from its name ("Trex 2", "Raptor", "Triceratops", "Roamer3"); an unknown
// name picks a plan and shade from a hash of the name, so each creature keeps its look.
DinoKind dinoKindFromName(std::string_view name);

// The integer "AnimState" a creature's animation controller holds: 0 idle, 1 walk, 2 run,
// 3 attack, 5 dead.
enum class DinoAnim { Idle = 0, Walk = 1, Run = 2, Attack = 3, Dead = 5 };

// Ellipsoid: the unit sphere of diameter 1 around the origin. Taper: a round rod of diameter 1 at
// the origin narrowing to a point at y = 1.
enum class PartShape { Ellipsoid, Taper };
enum class PartRole { Torso, Belly, Neck, Head, Jaw, Eye, Tail, Leg, Foot, Arm, Plate, Horn };

struct PosedPart {
  PartShape shape = PartShape::Ellipsoid;
  PartRole role = PartRole::Torso;
  engine::Mat4 placement{1.0f};  // unit shape to the creature's local space (feet at origin, +Z forward)
  engine::Vec3 colour{1.0f, 1.0f, 1.0f};
};

struct DinoPose {
  static constexpr std::size_t kMaxParts = 40;
  std::array<PosedPart, kMaxParts> parts;
  std::size_t count = 0;
  // What shots hit, posed with the parts: a sphere round the head, and a capsule along the torso
  // from `torsoCentre - torsoAxis * torsoHalfLength` to `... + ...` (its end spheres' centres).
  engine::Vec3 headCentre{0.0f};
  float headRadius = 0.0f;
  engine::Vec3 torsoCentre{0.0f};
  engine::Vec3 torsoAxis{0.0f, 0.0f, 1.0f};  // unit
  float torsoHalfLength = 0.0f;
  float torsoRadius = 0.0f;
};

// Poses the kind for an animation state. `cycleSeconds` drives breathing and the gait (any running
// clock); `stateSeconds` is how long the state has lasted (the attack lunge and the death fall play
// out over it). Walking and running, the feet stay planted on the ground while they carry the
// weight, moving back at the kind's speed, and swing forward between steps. Unknown states pose
// as idle. Allocates nothing. `PoseDetail::HitShapes` poses only as far as the hit shapes (the
// same ones a full pose gives), for a creature that is not being drawn.
enum class PoseDetail { Full, HitShapes };
// True when the hit shapes of a state no longer change once it has lasted `stateSeconds`: at once
// for the gaits (the body keeps its place over the legs), after the bite and the fall have played.
bool hitShapesSettle(int animState, float stateSeconds);
void poseDinosaur(const DinoKind& kind, int animState, float cycleSeconds, float stateSeconds, DinoPose& out,
                  PoseDetail detail = PoseDetail::Full);

}  // namespace content
