#pragma once

#include <string_view>

namespace engine {
class GameObject;
class Templates;
class World;
}  // namespace engine

namespace content {

// Creatures' bodies: outside the brains' search mask (layers 0, 10, 11, 13 and 20), so that
// creatures neither block each other's sight nor lengthen the sight casts' hit lists in a crowd.
inline constexpr int kCreatureLayer = 14;

// The dinosaur kinds, as template names.
inline constexpr const char* kRaptor = "Raptor";  // small and fast
inline constexpr const char* kStego = "Stego";    // medium
inline constexpr const char* kRex = "Rex";        // large and slow
inline constexpr const char* kDinosaurKinds[] = {kRaptor, kStego, kRex};

// Registers the dinosaur templates (once per world). Each makes an inactive creature at the
// origin: whoever makes one places it, sets it up and then activates it, so that its brain starts
// where it stands. Root: navigation agent, hit points, attack unit, brain; children: "Model" (the
// animation controller and the yaw offset), "Body" (a capsule) and "Head" (a sphere), one physics
// part each, which the root's DinoBody sizes and moves onto its posed torso and head, with its
// feet on the level's ground (groundHeight).
void registerDinosaurTemplates(engine::World& world);

// Where the drawn body of a kind reaches on the ground around its origin as it stands: metres
// ahead of it (the nose), behind it (the tail's tip) and to either side. Zero for an unknown kind.
struct DinosaurFootprint {
  float ahead = 0.0f, behind = 0.0f, halfWidth = 0.0f;
};
DinosaurFootprint dinosaurFootprint(std::string_view kind);

// Makes a dinosaur of a kind, inactive, named and placed under parent at a local position and yaw.
engine::GameObject* makeDinosaur(engine::World& world, std::string_view kind, std::string name,
                                 engine::GameObject* parent, float x, float y, float z, float yawDegrees);

}  // namespace content
