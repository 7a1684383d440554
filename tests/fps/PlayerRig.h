#pragma once

#include "core/World.h"
#include "fps/AimSights.h"
#include "fps/KitInput.h"
#include "fps/LookInput.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/PlayerWalker.h"
#include "fps/ScriptedMover.h"
#include "fps/ViewAnims.h"
#include "fps/WeaponSway.h"
#include "physics/BoxCollider.h"
#include "physics/CharacterMover.h"
#include "physics/Physics.h"
#include "physics/SphereCollider.h"
#include "render/Camera.h"
#include "tests/core/TestWorld.h"

namespace engine::test {

// The player's rig on a flat ground whose top is at y = 0, on a manual clock of 1/60 s:
// Player (KitInput, PlayerCore, CharacterMover, PlayerWalker, AimSights, ScriptedMover)
//   -> AimPivot (LookInput, ViewAnims) -> MainCamera (Camera), plus the weapon object
// (PlayerArsenal, WeaponSway). KitInput is disabled: tests write its fields as the controls would.
// A test adds what it needs on the camera (CameraControl) before the first frame.
struct PlayerRig {
  static constexpr int kPlayerLayer = 8;
  TestWorld t;
  World& world = *t.world;
  GameObject& player = world.createObject("Player");
  KitInput& input = player.addComponent<KitInput>();
  PlayerCore& core = player.addComponent<PlayerCore>();
  CharacterMover& mover = player.addComponent<CharacterMover>();
  PlayerWalker& walker = player.addComponent<PlayerWalker>();
  AimSights& sights = player.addComponent<AimSights>();
  ScriptedMover& scripted = player.addComponent<ScriptedMover>();
  GameObject& lean = world.createObject("Lean", &player.transform());
  GameObject& pivot = world.createObject("AimPivot", &player.transform());
  LookInput& look = pivot.addComponent<LookInput>();
  ViewAnims& anims = pivot.addComponent<ViewAnims>();
  GameObject& cameraObject = world.createObject("MainCamera", &pivot.transform());
  Camera& camera = cameraObject.addComponent<Camera>();
  GameObject& weapons = world.createObject("Weapons");
  PlayerArsenal& arsenal = weapons.addComponent<PlayerArsenal>();
  WeaponSway& sway = weapons.addComponent<WeaponSway>();

  explicit PlayerRig(Vec3 start = {0.0f, 0.0f, 0.0f}) {
    input.setEnabled(false);
    GameObject& ground = world.createObject("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<BoxCollider>().setSize({200.0f, 1.0f, 200.0f});
    player.setLayer(kPlayerLayer);
    lean.setLayer(kPlayerLayer);
    player.transform().setPosition(start);
    pivot.transform().setLocalPosition({0.0f, walker.standEyeHeight, 0.0f});
    cameraObject.setTag("MainCamera");
    auto& leanCollider = lean.addComponent<SphereCollider>();
    leanCollider.setRadius(0.2f);
    walker.leanObj = lean;
    walker.leanCol = leanCollider;
    core.weaponObj = weapons;
    sway.aimSights = sights;
    sway.walker = walker;
    sway.core = core;
  }

  void frames(int n) { t.frames(n); }
  void seconds(float s) { t.frames(static_cast<int>(s * 60.0f + 0.5f)); }
  Vec3 position() const { return player.transform().position(); }
  BoxCollider& wall(Vec3 position, Vec3 size) {
    GameObject& o = world.createObject("Wall");
    o.transform().setPosition(position);
    auto& box = o.addComponent<BoxCollider>();
    box.setSize(size);
    return box;
  }
};

}  // namespace engine::test
