#include "content/RoamingDinosaurs.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "anim/AnimationClip.h"
#include "anim/ClipPlayer.h"
#include "audio/SoundSource.h"
#include "content/DinoBody.h"
#include "content/LevelGround.h"
#include "content/SoundClips.h"
#include "core/World.h"
#include "creatures/Dinohit.h"
#include "creatures/Enemy.h"
#include "creatures/EnemyPlayer.h"
#include "fps/HealthUnit.h"
#include "physics/CapsuleCollider.h"
#include "physics/CharacterMover.h"
#include "physics/Physics.h"
#include "physics/SphereCollider.h"
#include "render/Appearance.h"

namespace content {

namespace {
using engine::GameObject;
using engine::Vec3;
using engine::World;

// Where the head of a dinosaur of the standard build sits, in its own space, and how far its bite
// reaches around that point: about 1.7 m ahead of its centre, at the height of the player's chest.
constexpr Vec3 kJawOffset{0.0f, 1.1f, 1.2f};
constexpr float kJawRadius = 0.5f;
constexpr float kWandererHitPoints = 100.0f;  // a small hunted dinosaur's
constexpr float kWalkerSpeed = 1.8f;          // metres per second: the route step at 60 frames a second

struct Wanderer {
  const char* name;
  Vec3 start;
  float speed;  // metres per second
};
// Spread over the square's four quarters, away from the player's start.
constexpr Wanderer kWanderers[] = {
    {"Roamer1", {-120.0f, 0.0f, 80.0f}, 3.0f},
    {"Roamer2", {60.0f, 0.0f, -140.0f}, 3.0f},
    {"Roamer3", {150.0f, 0.0f, -30.0f}, 2.5f},
    {"Roamer4", {-40.0f, 0.0f, -90.0f}, 3.5f},
};

struct Route {
  const char* name;
  std::vector<Vec3> points;
  float pauseSeconds;
};
// The first route runs past where the level places the player in levels 1 to 10 (26.1, 27.5),
// a little off its centre line so that a walker that meets the player slides by rather than
// pushing against it head on.
const Route& route(std::size_t index) {
  static const Route routes[] = {
      {"Walker1",
       {{0.0f, 0.0f, 27.8f}, {55.0f, 0.0f, 27.8f}, {55.0f, 0.0f, 70.0f}, {0.0f, 0.0f, 70.0f}},
       2.0f},
      {"Walker2", {{-100.0f, 0.0f, -100.0f}, {-60.0f, 0.0f, -100.0f}, {-60.0f, 0.0f, -60.0f}}, 3.0f},
      {"Walker3", {{90.0f, 0.0f, 120.0f}, {130.0f, 0.0f, 160.0f}}, 4.0f},
  };
  return routes[index];
}
constexpr std::size_t kRouteCount = 3;

// Clips are shared by every dinosaur of the ground.
struct Clips {
  std::shared_ptr<const engine::AnimationClip> run, idle, walk, death;
};
const Clips& clips() {
  static const Clips c{
      std::make_shared<const engine::AnimationClip>(
          engine::AnimationClip{"Run", 0.8f, engine::WrapMode::Loop}),
      std::make_shared<const engine::AnimationClip>(
          engine::AnimationClip{"Idle", 2.0f, engine::WrapMode::Loop}),
      std::make_shared<const engine::AnimationClip>(
          engine::AnimationClip{"Walk", 1.2f, engine::WrapMode::Loop}),
      std::make_shared<const engine::AnimationClip>(
          engine::AnimationClip{"Death", 1.5f, engine::WrapMode::Once}),
  };
  return c;
}

// The roamer's cries and bites are heard from where it is, across a good part of the open ground.
void addVoice(GameObject& dino, engine::HealthUnit& health) {
  auto& voice = dino.addComponent<engine::SoundSource>();
  voice.spatialBlend = 1.0f;
  voice.rolloff = engine::Rolloff::Linear;
  voice.maxDistance = 30.0f;
  voice.dopplerLevel = 0.0f;
  health.hurtSound = soundClip(creatureSoundName(kRoamerSoundKind, "Hurt"));
  health.deathSound = soundClip(creatureSoundName(kRoamerSoundKind, "Death"));
}

// The hit parts of a roaming dinosaur, which its posed body (the kind of its name) sizes and moves
// onto its torso and head. No physics parts: its death is no hunted creature's animated death.
std::array<engine::Collider*, 2> addPosedBody(World& world, GameObject& dino, float speed) {
  GameObject& body = world.createObject(DinoBody::kBodyName, &dino.transform());
  GameObject& head = world.createObject(DinoBody::kHeadName, &dino.transform());
  std::array<engine::Collider*, 2> parts{&body.addComponent<engine::CapsuleCollider>(),
                                         &head.addComponent<engine::SphereCollider>()};
  DinoKind kind = dinoKindFromName(dino.name());
  kind.walkSpeed = speed;
  kind.runSpeed = speed;
  dino.addComponent<DinoBody>().setKind(kind);
  return parts;
}

void buildWanderer(World& world, GameObject& root, const Wanderer& w, engine::LayerMask bites) {
  GameObject& dino = world.createObject(w.name, &root.transform());
  dino.transform().setPosition({w.start.x, groundHeight(w.start.x, w.start.z), w.start.z});
  // It moves straight, through whatever stands in its way, with its feet on the terrain (not on the
  // houses it runs through); shots and sight lines meet its posed body.
  addPosedBody(world, dino, w.speed);
  auto& player = dino.addComponent<engine::ClipPlayer>();
  player.addClip(*clips().run);
  player.addClip(*clips().death);
  dino.addComponent<engine::Appearance>().look = engine::Appearance::Look::Dinosaur;
  auto& wanderer = dino.addComponent<hunt::Enemy>();
  wanderer.Speed = w.speed;
  wanderer.groundLayers = engine::layerBit(kTerrainLayer);
  // It takes the player's shots like a small hunted dinosaur, but counts no kill; a wanderer
  // wanders while it is enabled, so its death switches it off where it fell.
  auto& health = dino.addComponent<engine::HealthUnit>();
  health.hitPoints = kWandererHitPoints;
  addVoice(dino, health);
  health.onDeath = [walk = engine::Handle<hunt::Enemy>(wanderer),
                    anims = engine::Handle<engine::ClipPlayer>(player)] {
    if (hunt::Enemy* e = walk.get()) e->setEnabled(false);
    if (engine::ClipPlayer* c = anims.get()) c->play(clips().death->name);
  };
  addBiteCollider(world, dino, bites);
}

void buildWalker(World& world, GameObject& root, const Route& r, engine::LayerMask bites) {
  GameObject& points = world.createObject(std::string(r.name) + "Route", &root.transform());
  GameObject& dino = world.createObject(r.name, &root.transform());
  const Vec3 start = r.points.front();
  dino.transform().setPosition({start.x, groundHeight(start.x, start.z) + 0.05f, start.z});
  auto& mover = dino.addComponent<engine::CharacterMover>();
  mover.setRadius(0.6f);
  mover.setHeight(1.8f);
  mover.setCentre({0.0f, 0.9f, 0.0f});
  // The capsule only walks it: shots and sight lines pass it by for the posed body (between the
  // legs is open air), which the capsule's own sweeps leave out. It tells no trigger contacts.
  mover.setTrigger(true);
  mover.setTriggerMask(0);
  // Its legs keep to the route, which the scattered scenery leaves clear; the one place a trunk or
  // a fence could stand in its way is a route's end beside the clearance, where a walker that
  // stopped against it would never reach its next waypoint. So the scenery's solids do not stop
  // it, as the navigation mesh, baked without them, does not steer the hunted ones round them.
  mover.collisionMask =
      engine::kAllLayers & ~(engine::layerBit(kSceneryWoodLayer) | engine::layerBit(kSceneryStoneLayer));
  for (engine::Collider* part : addPosedBody(world, dino, kWalkerSpeed))
    engine::physics(world).ignoreCollision(mover, *part);
  auto& player = dino.addComponent<engine::ClipPlayer>();
  dino.addComponent<engine::Appearance>().look = engine::Appearance::Look::Dinosaur;
  const Clips& c = clips();
  for (const auto& clip : {c.idle, c.walk, c.death}) player.addClip(*clip);
  auto& walker = dino.addComponent<hunt::EnemyPlayer>();
  walker.idleAnim = c.idle;
  walker.walkAnim = c.walk;
  walker.deathAnim = c.death;
  walker.pauseDuration = r.pauseSeconds;
  // The player's hits reach its damage call, which one hit makes its death; no kill is counted.
  addVoice(dino, dino.addComponent<engine::HealthUnit>());
  for (std::size_t i = 0; i < r.points.size(); ++i) {
    GameObject& point =
        world.createObject(std::string(r.name) + "Point" + std::to_string(i), &points.transform());
    point.transform().setPosition(r.points[i]);
    walker.waypoint.emplace_back(point);
  }
  addBiteCollider(world, dino, bites);
}
}  // namespace

engine::SphereCollider& addBiteCollider(World& world, GameObject& dino, engine::LayerMask bites) {
  GameObject& jaw = world.createObject("Jaw", &dino.transform());
  jaw.setTag(hunt::Dinohit::kBiteTag);
  jaw.transform().setLocalPosition(kJawOffset);
  auto& bite = jaw.addComponent<engine::SphereCollider>();
  bite.setRadius(kJawRadius);
  bite.setTrigger(true);
  bite.setTriggerMask(bites);
  return bite;
}

void addBiteReceiver(GameObject& player) {
  if (!player.getComponent<engine::Collider>()) {
    auto& capsule = player.addComponent<engine::CapsuleCollider>();
    capsule.setRadius(0.4f);
    capsule.setHeight(1.8f);
    capsule.setCentre({0.0f, 0.9f, 0.0f});
    capsule.setTrigger(true);
  }
  player.addComponent<hunt::Dinohit>().biteSound = soundClip(creatureSoundName(kRoamerSoundKind, "Bite"));
}

void addBitesToLevelGroups(World& world, GameObject& levelsRoot, engine::LayerMask bites) {
  for (engine::Transform* group : levelsRoot.transform().children()) {
    for (engine::Transform* child : group->children()) {
      GameObject& dino = child->gameObject();
      if (dino.getComponent<engine::HealthUnit>() && !dino.transform().find("Jaw"))
        addBiteCollider(world, dino, bites);
    }
  }
}

GameObject& buildRoamingDinosaurs(World& world, engine::LayerMask bites) {
  GameObject& root = world.createObject("RoamingDinosaurs");
  for (const Wanderer& w : kWanderers) buildWanderer(world, root, w, bites);
  for (std::size_t i = 0; i < kRouteCount; ++i) buildWalker(world, root, route(i), bites);
  return root;
}

}  // namespace content
