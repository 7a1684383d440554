#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace hunt {
class GameManager;
}

namespace content {

inline constexpr int kPlayerLayer =
    8;  // the player's body and lean point; the camera does not collide with it
// The player's standing body, its character mover's capsule; creatures stop short of it.
inline constexpr float kPlayerBodyRadius = 0.4f;  // metres
inline constexpr float kPlayerBodyHeight = 1.8f;  // metres
inline constexpr float kPlayerStepOffset = 0.3f;  // metres the body rides up as it walks (steps it climbs)

// What the shop tells of a weapon (slot 1 to 8 as the arsenal numbers them; another gives the pistol's).
struct WeaponFigures {
  float damage;           // hit points a hit
  int magazine;           // rounds
  float zoomFieldOfView;  // degrees of the view while aiming
  bool scope;
};
WeaponFigures weaponFigures(int slot);

// The player, its view and its weapons, in this order of creation (each frame runs the steps in
// creation order, so the kit's units have this frame's values before the camera reads them):
//   Player [tag Player, layer 8]: KitInput, PlayerCore, SoundSource (its cries), CharacterMover,
//                                 PlayerWalker, AimSights, ScriptedMover, WorldShifter
//     LeanPoint [layer 8]: SphereCollider (the lean collider)
//     Figure: PlayerFigure -> Body (shown in third person)
//     AimPivot: LookInput, ViewAnims
//       MainCamera [tag MainCamera]: Camera, AnimationController, CameraControl
//   ShotImpacts: SoundSource (positioned; moved to where each shot lands)
//   Weapons: PlayerArsenal, WeaponSway -> StartingWeapon, Gun0 .. Gun6 (WeaponUnit, SoundSource)
// Returns the player object.
engine::GameObject& buildPlayerRig(engine::World& world, hunt::GameManager& manager);

}  // namespace content
