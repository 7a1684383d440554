#include "content/PlayerRig.h"

#include <string>

#include "anim/AnimationController.h"
#include "audio/SoundSource.h"
#include "camera/CameraControl.h"
#include "content/FeedbackContent.h"
#include "content/GunShapes.h"
#include "content/LevelGround.h"
#include "content/SoundClips.h"
#include "core/World.h"
#include "feedback/ImpactBursts.h"
#include "fps/AimSights.h"
#include "fps/KitInput.h"
#include "fps/LookInput.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/PlayerFigure.h"
#include "fps/PlayerWalker.h"
#include "fps/ScriptedMover.h"
#include "fps/ViewAnims.h"
#include "fps/WeaponSway.h"
#include "fps/WeaponUnit.h"
#include "fps/WorldShifter.h"
#include "game/GameManager.h"
#include "game/LevelRun.h"
#include "physics/CharacterMover.h"
#include "physics/RaycastHit.h"
#include "physics/SphereCollider.h"
#include "render/Appearance.h"
#include "render/Camera.h"
#include "render/MarkRing.h"
#include "render/ParticleField.h"

namespace content {

namespace {
// Where the player stands before the level flow places it.
constexpr engine::Vec3 kPlayerStart{150.0f, 0.0f, 150.0f};
constexpr std::size_t kImpactParticles = 384;  // about fifteen shots' bursts in the air at once
constexpr std::size_t kImpactMarks = 48;
constexpr float kViewNearClip = 0.08f;      // metres
constexpr float kSightsBelowView = 0.008f;  // metres the sight line runs under the eye's
constexpr float kPistolAtSights = 0.3f;     // metres from the eye to the receiver's centre
constexpr float kLongGunAtSights = 0.4f;
}  // namespace

namespace {
constexpr int kReserveMagazines = 12;

// What sets the eight weapons apart: the starting pistol, four guns of the shop, three scoped
// rifles (the only weapons carried in the sniper levels; the last one silenced).
struct Stats {
  float damage, fireRate;
  int magazine;
  float reload, spread, aimSpread, zoomFov, recoil;
  bool scope, silenced;
};
constexpr Stats kStats[] = {
    {35.0f, 0.35f, 12, 1.4f, 2.5f, 0.5f, 50.0f, 1.5f, false, false},  // 1: pistol
    {30.0f, 0.12f, 30, 2.0f, 3.5f, 1.0f, 45.0f, 0.8f, false, false},  // 2: gun 0, fast rifle
    {60.0f, 0.45f, 8, 2.2f, 2.0f, 0.6f, 45.0f, 2.0f, false, false},   // 3: gun 1, heavy rifle
    {90.0f, 0.8f, 6, 2.5f, 6.0f, 3.0f, 50.0f, 3.0f, false, false},    // 4: gun 2, shotgun-like
    {75.0f, 0.2f, 25, 2.4f, 2.5f, 0.5f, 40.0f, 1.2f, false, false},   // 5: gun 3, battle rifle
    {150.0f, 1.2f, 5, 2.8f, 5.0f, 0.05f, 15.0f, 4.0f, true, false},   // 6: gun 4, sniper
    {220.0f, 1.0f, 5, 3.0f, 5.0f, 0.03f, 12.0f, 4.5f, true, false},   // 7: gun 5, sniper
    {300.0f, 0.9f, 7, 3.0f, 5.0f, 0.02f, 10.0f, 4.0f, true, true},    // 8: gun 6, silenced sniper
};

void setWeaponStats(engine::WeaponUnit& w, int slot) {
  const Stats& s = kStats[slot - 1];
  w.damage = s.damage;
  w.fireRate = s.fireRate;
  w.magazineSize = w.ammo = s.magazine;
  // Twelve more magazines a level: the sniper levels' ten kills take a careful hunter about ten.
  w.reserveAmmo = kReserveMagazines * s.magazine;
  w.reloadSeconds = s.reload;
  w.spread = s.spread;
  w.aimSpread = s.aimSpread;
  w.zoomFieldOfView = s.zoomFov;
  w.recoil = s.recoil;
  w.scope = s.scope;
  w.silentShots = s.silenced;
}

// The weapon's own sounds are heard at the player's ear, its impacts where the shot lands.
void setWeaponSounds(engine::WeaponUnit& w, int slot, engine::SoundSource& impacts) {
  const WeaponSoundNames names = weaponSoundNames(slot);
  w.shotSound = soundClip(names.shot);
  w.emptySound = soundClip(names.empty);
  w.reloadSound = soundClip(names.reload);
  w.fleshImpactSound = soundClip(kImpactFleshSound);
  w.groundImpactSound = soundClip(kImpactGroundSound);
  w.woodImpactSound = soundClip(kImpactWoodSound);
  w.woodLayers = engine::layerBit(kHousesLayer) | engine::layerBit(kSceneryWoodLayer);
  w.stoneLayers = engine::layerBit(kSceneryStoneLayer);
  w.weaponFx = w.gameObject().addComponent<engine::SoundSource>();
  w.impactFx = impacts;
}
}  // namespace

engine::GameObject& buildPlayerRig(engine::World& world, hunt::GameManager& manager) {
  using engine::GameObject;
  GameObject& player = world.createObject("Player");
  player.setTag("Player");
  player.setLayer(kPlayerLayer);
  player.transform().setPosition(kPlayerStart);
  player.addComponent<engine::KitInput>();
  auto& core = player.addComponent<engine::PlayerCore>();
  hunt::LevelRun& run = hunt::LevelRun::of(world);
  core.run = &run;
  core.voiceFx = player.addComponent<engine::SoundSource>();
  core.hurtSound = soundClip(kPlayerHurtSound);
  core.deathSound = soundClip(kPlayerDeathSound);
  auto& mover = player.addComponent<engine::CharacterMover>();
  mover.setRadius(kPlayerBodyRadius);
  mover.stepOffset = kPlayerStepOffset;
  auto& walker = player.addComponent<engine::PlayerWalker>();
  walker.standCapsuleHeight = kPlayerBodyHeight;
  player.addComponent<engine::AimSights>();
  player.addComponent<engine::ScriptedMover>();
  player.addComponent<engine::WorldShifter>();

  GameObject& lean = world.createObject("LeanPoint", &player.transform());
  lean.setLayer(kPlayerLayer);
  auto& leanCollider = lean.addComponent<engine::SphereCollider>();
  leanCollider.setRadius(walker.leanRadius);
  walker.leanObj = lean;
  walker.leanCol = leanCollider;

  GameObject& figure = world.createObject("Figure", &player.transform());
  auto& playerFigure = figure.addComponent<engine::PlayerFigure>();
  GameObject& body = world.createObject("Body", &figure.transform());
  body.addComponent<engine::Appearance>().look = engine::Appearance::Look::Figure;
  body.setActive(false);
  playerFigure.model = body;

  GameObject& pivot = world.createObject("AimPivot", &player.transform());
  pivot.transform().setLocalPosition({0.0f, walker.standEyeHeight, 0.0f});
  pivot.addComponent<engine::LookInput>();
  pivot.addComponent<engine::ViewAnims>();

  // Where shots land: moved to each impact and heard from there, fading over a long shot's reach.
  GameObject& impactObject = world.createObject("ShotImpacts");
  auto& impacts = impactObject.addComponent<engine::SoundSource>();
  impacts.spatialBlend = 1.0f;
  impacts.rolloff = engine::Rolloff::Linear;
  impacts.maxDistance = 150.0f;
  impacts.dopplerLevel = 0.0f;
  // ... and seen there: bursts of bits, and marks on the ground and the houses.
  impactObject.addComponent<engine::ParticleField>(kImpactParticles);
  impactObject.addComponent<engine::MarkRing>(kImpactMarks);
  auto& impactLooks = impactObject.addComponent<hunt::ImpactBursts>();

  GameObject& weapons = world.createObject("Weapons");
  weapons.addComponent<engine::PlayerArsenal>().run = &run;
  auto& sway = weapons.addComponent<engine::WeaponSway>();
  for (int slot = 1; slot <= engine::PlayerArsenal::kSlots; ++slot) {
    std::string name = slot == 1 ? "StartingWeapon" : "Gun" + std::to_string(slot - 2);
    auto& weapon = world.createObject(name, &weapons.transform()).addComponent<engine::WeaponUnit>();
    weapon.slot = slot;
    weapon.run = &run;
    weapon.fpZoomInThirdPerson = slot >= 6;  // the sniper rifles aim through their scopes
    weapon.homingTemplate = kHomingBulletTemplate;
    setWeaponStats(weapon, slot);
    setWeaponSounds(weapon, slot, impacts);
    weapon.impactView = impactLooks;
    // At the sights the gun's own sight line runs just under the crosshair, its rear sight a
    // hand's breadth from the eye.
    const GunShape& shape = gunShape(slot);
    const float ahead = slot == 1 ? kPistolAtSights : kLongGunAtSights;
    weapon.sightsShift = engine::Vec3{0.0f, -shape.sightHeight - kSightsBelowView, ahead} - sway.aimOffset;
    weapon.gripOffset = shape.grip;
  }
  core.weaponObj = weapons;

  // The camera comes last: it reads the kit's values of the same frame.
  GameObject& cameraObject = world.createObject("MainCamera", &pivot.transform());
  cameraObject.setTag("MainCamera");
  // Near enough that the gun held up to the eye is not cut open; far enough for the depth of a
  // level's far hills.
  cameraObject.addComponent<engine::Camera>().nearClipPlane = kViewNearClip;
  cameraObject.addComponent<engine::AnimationController>().addState("CameraIdle", 1.0f, false);
  auto& control = cameraObject.addComponent<hunt::CameraControl>();
  control.playerObj = player;
  control.offset = {0.45f, 1.4f};
  control.clipMask = engine::layerBit(kTerrainLayer) | engine::layerBit(kHousesLayer);

  manager.player = player;
  manager.fpsplayer = core;
  return player;
}

WeaponFigures weaponFigures(int slot) {
  const Stats& s = kStats[slot >= 1 && slot <= 8 ? slot - 1 : 0];
  return {s.damage, s.magazine, s.zoomFov, s.scope};
}

}  // namespace content
