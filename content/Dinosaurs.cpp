#include "content/Dinosaurs.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "anim/AnimationController.h"
#include "audio/SoundClip.h"
#include "content/DinoBody.h"
#include "content/LevelGround.h"
#include "content/PlayerRig.h"
#include "content/SoundClips.h"
#include "core/World.h"
#include "creatures/AI.h"
#include "fps/HealthUnit.h"
#include "fps/NpcAttackUnit.h"
#include "game/LevelRun.h"
#include "nav/NavAgent.h"
#include "physics/CapsuleCollider.h"
#include "physics/RigidBodyPart.h"
#include "physics/SphereCollider.h"

namespace content {

namespace {
using engine::GameObject;
using engine::Vec3;

struct Kind {
  const char* name;
  // Brain
  float runSpeed, walkSpeed;        // metres per second
  float shootRange, attackRange;    // metres
  float listenRange;                // metres
  float eyeHeight;                  // metres
  float runStepTime, walkStepTime;  // seconds between footsteps
  // Body (its shape and hit parts come from the kind's posed body, content/DinoPose)
  float hitPoints;
  float agentRadius, agentHeight;  // metres
  // Attack
  float biteRange, biteDamage, biteRate;  // metres, hit points, seconds
};

constexpr float kStopShortOfContact = 0.1f;  // metres

// clang-format off
const Kind kKinds[] = {
    // name   run   walk  shoot attack listen eye   steps       hp      agent       bite
    {kRaptor, 7.0f, 1.5f, 2.5f, 35.0f, 35.0f, 0.9f, 0.3f, 0.6f, 100.0f, 0.4f, 1.2f, 2.6f, 10.0f, 1.0f},
    {kStego,  5.0f, 1.2f, 3.5f, 30.0f, 30.0f, 1.6f, 0.45f, 0.9f, 300.0f, 0.7f, 2.0f, 4.0f, 20.0f, 1.5f},
    {kRex,    4.0f, 1.0f, 5.0f, 40.0f, 45.0f, 3.5f, 0.7f, 1.2f, 800.0f, 1.0f, 4.0f, 6.5f, 35.0f, 2.0f},
};
// clang-format on

// How the kind is drawn, its feet keeping pace with its brain's speeds.
DinoKind bodyOf(const Kind& kind) {
  DinoKind body = dinoKindFromName(kind.name);
  body.walkSpeed = kind.walkSpeed;
  body.runSpeed = kind.runSpeed;
  return body;
}

// The clips of a kind, made once and shared by every creature of the kind.
struct Sounds {
  std::vector<Clip> footSteps, alerts, taunts;
  Clip hurt, death, bite;
};
// Kept by the game, so that its creatures share them.
struct KindSounds : engine::ContextService {
  explicit KindSounds(engine::AppContext& /*context*/) {}
  std::vector<std::pair<const Kind*, Sounds>> made;
};
const Sounds& soundsOf(engine::World& world, const Kind& kind) {
  std::vector<std::pair<const Kind*, Sounds>>& made = world.context().service<KindSounds>().made;
  for (const auto& [k, s] : made) {
    if (k == &kind) return s;
  }
  auto sound = [&kind](const char* what) { return soundClip(creatureSoundName(kind.name, what)); };
  Sounds s;
  s.footSteps = {sound("Step1"), sound("Step2")};
  s.alerts = {sound("Roar")};
  s.taunts = {sound("Growl1"), sound("Growl2")};
  s.hurt = sound("Hurt");
  s.death = sound("Death");
  s.bite = sound("Bite");
  made.emplace_back(&kind, std::move(s));
  return made.back().second;
}

void addAnimations(engine::AnimationController& anim) {
  static const char* kStates[] = {"idle", "walk", "run", "attack", "", "dead"};  // by AnimState
  anim.addState("idle", 2.0f, true);
  anim.addState("walk", 1.0f, true);
  anim.addState("run", 0.6f, true);
  anim.addState("attack", 0.7f, false);
  anim.addState("dead", 1.5f, false);
  anim.addInteger("AnimState", 0);
  anim.addTrigger("Attack");
  for (int from = 0; from < 6; ++from) {
    if (!*kStates[from] || from == 5) continue;
    for (int to = 0; to < 6; ++to) {
      if (to != from && *kStates[to]) anim.addIntegerTransition(kStates[from], "AnimState", to, kStates[to]);
    }
    if (from != 3) anim.addTriggerTransition(kStates[from], "Attack", "attack");
  }
}

// How near the creature's origin may come to the player's feet, head on, before its body or head
// touches the player's standing capsule, which rides up by its step offset as it walks (a head that
// passes over it does not count), in any moment of its stance or of its bite.
float contactDistance(const Kind& kind) {
  auto reach = [](Vec3 centre, float radius) {
    // The capsule's axis runs between its two end spheres' centres.
    const float low = kPlayerBodyRadius, high = kPlayerBodyHeight - kPlayerBodyRadius + kPlayerStepOffset;
    const float rise = centre.y < low ? low - centre.y : centre.y > high ? centre.y - high : 0.0f;
    const float touch = radius + kPlayerBodyRadius;
    return rise < touch ? centre.z + std::sqrt(touch * touch - rise * rise) : 0.0f;
  };
  float nearest = 0.0f;
  DinoPose pose;
  for (int sample = 0; sample <= 8; ++sample) {
    const bool idle = sample == 0;
    poseDinosaur(bodyOf(kind), static_cast<int>(idle ? DinoAnim::Idle : DinoAnim::Attack), 0.0f,
                 0.1f * static_cast<float>(sample), pose);
    const Vec3 torsoFront = pose.torsoCentre + pose.torsoAxis * pose.torsoHalfLength;
    nearest =
        std::max({nearest, reach(torsoFront, pose.torsoRadius), reach(pose.headCentre, pose.headRadius)});
  }
  return nearest;
}

template <class Shape>
void part(engine::World& world, const char* name, GameObject& root) {
  GameObject& o = world.createObject(name, &root.transform());
  o.setLayer(kCreatureLayer);
  o.setTag("Enemy");
  o.addComponent<Shape>();
  o.addComponent<engine::RigidBodyPart>();
}

// `stoppingDistance` is the kind's contactDistance plus the margin, worked out once per kind when its
// template is registered: posing the stance and the bite for it took most of a level's load when
// done for every creature.
GameObject& build(engine::World& world, const Kind& kind, float stoppingDistance) {
  GameObject& root = world.createObject(kind.name);
  root.setActive(false);
  root.setTag("Enemy");
  root.setLayer(kCreatureLayer);

  // The agent comes before the brain: the brain's enable reads whether it stands on the mesh.
  auto& agent = root.addComponent<engine::NavAgent>();
  agent.setRadius(kind.agentRadius);
  agent.setHeight(kind.agentHeight);
  agent.setAngularSpeed(360.0f);
  // It comes to rest in front of whatever it runs at, the player above all, a little short of
  // touching: never with its body round the player's view.
  agent.setStoppingDistance(stoppingDistance);

  auto& health = root.addComponent<engine::HealthUnit>();
  health.hitPoints = kind.hitPoints;
  health.run = &hunt::LevelRun::of(world);
  const Sounds& sounds = soundsOf(world, kind);
  health.hurtSound = sounds.hurt;
  health.deathSound = sounds.death;

  auto& attack = root.addComponent<engine::NpcAttackUnit>();
  attack.range = kind.biteRange;
  attack.damage = kind.biteDamage;
  attack.fireRate = kind.biteRate;
  attack.biteSound = sounds.bite;

  GameObject& model = world.createObject("Model", &root.transform());
  addAnimations(model.addComponent<engine::AnimationController>());
  // The hit parts, which the posed body sizes and moves onto its torso and head.
  part<engine::CapsuleCollider>(world, DinoBody::kBodyName, root);
  part<engine::SphereCollider>(world, DinoBody::kHeadName, root);
  auto& body = root.addComponent<DinoBody>();
  body.ground = &groundHeight;  // these are the level's dinosaurs, on the level's ground
  body.setKind(bodyOf(kind));

  auto& brain = root.addComponent<hunt::AI>();
  brain.objectWithAnims = model;
  brain.factionNum = 2;  // hostile to the player (faction 1 is the player's side)
  brain.runSpeed = kind.runSpeed;
  brain.walkSpeed = kind.walkSpeed;
  brain.shootRange = kind.shootRange;
  brain.attackRange = kind.attackRange;
  brain.listenRange = kind.listenRange;
  brain.eyeHeight = kind.eyeHeight;
  brain.runStepTime = kind.runStepTime;
  brain.walkStepTime = kind.walkStepTime;
  brain.footSteps = sounds.footSteps;
  brain.alertSnds = sounds.alerts;
  brain.tauntSnds = sounds.taunts;
  return root;
}
}  // namespace

void registerDinosaurTemplates(engine::World& world) {
  engine::Templates& templates = world.templates();
  for (const Kind& kind : kKinds) {
    if (templates.has(kind.name)) continue;
    const Kind* k = &kind;
    const float stop = contactDistance(kind) + kStopShortOfContact;
    templates.add(kind.name, [k, stop](engine::World& w) -> GameObject& { return build(w, *k, stop); });
  }
}

DinosaurFootprint dinosaurFootprint(std::string_view name) {
  DinosaurFootprint print;
  for (const Kind& kind : kKinds) {
    if (name != kind.name) continue;
    DinoPose pose;
    poseDinosaur(bodyOf(kind), static_cast<int>(DinoAnim::Idle), 0.0f, 0.0f, pose);
    for (std::size_t i = 0; i < pose.count; ++i) {
      const PosedPart& part = pose.parts[i];
      const engine::Mat4& m = part.placement;
      // The shape's reach about its origin along a world axis: half the unit ball's extent, or for a
      // taper its round base and its point.
      auto extent = [&](int axis, float& lo, float& hi) {
        const float centre = m[3][axis];
        if (part.shape == PartShape::Ellipsoid) {
          const float r =
              0.5f * std::sqrt(m[0][axis] * m[0][axis] + m[1][axis] * m[1][axis] + m[2][axis] * m[2][axis]);
          lo = centre - r;
          hi = centre + r;
        } else {
          const float r = 0.5f * std::sqrt(m[0][axis] * m[0][axis] + m[2][axis] * m[2][axis]);
          lo = std::min(centre - r, centre + m[1][axis]);
          hi = std::max(centre + r, centre + m[1][axis]);
        }
      };
      float lo = 0.0f, hi = 0.0f;
      extent(2, lo, hi);
      print.ahead = std::max(print.ahead, hi);
      print.behind = std::max(print.behind, -lo);
      extent(0, lo, hi);
      print.halfWidth = std::max({print.halfWidth, hi, -lo});
    }
  }
  return print;
}

GameObject* makeDinosaur(engine::World& world, std::string_view kind, std::string name, GameObject* parent,
                         float x, float y, float z, float yawDegrees) {
  GameObject* dino = world.templates().instantiate(world, kind);
  if (!dino) return nullptr;
  dino->setName(std::move(name));
  if (parent) dino->transform().setParent(&parent->transform(), false);
  dino->transform().setLocalPosition({x, y, z});
  dino->transform().setLocalEulerAngles({0.0f, yawDegrees, 0.0f});
  return dino;
}

}  // namespace content
