#include "content/Dinosaurs.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "anim/AnimationController.h"
#include "audio/SoundClip.h"
#include "content/PlayerRig.h"
#include "content/SoundClips.h"
#include "core/World.h"
#include "creatures/AI.h"
#include "fps/HealthUnit.h"
#include "fps/NpcAttackUnit.h"
#include "game/LevelRun.h"
#include "nav/NavAgent.h"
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
  // Body
  float hitPoints;
  float agentRadius, agentHeight;  // metres
  Vec3 bodyCentre;
  float bodyRadius;
  Vec3 headCentre;
  float headRadius;
  // Attack
  float biteRange, biteDamage, biteRate;  // metres, hit points, seconds
};

constexpr float kStopShortOfContact = 0.1f;  // metres

const Kind kKinds[] = {
    {kRaptor,
     7.0f,
     1.5f,
     2.5f,
     35.0f,
     35.0f,
     0.9f,
     0.3f,
     0.6f,
     100.0f,
     0.4f,
     1.2f,
     {0.0f, 0.7f, 0.0f},
     0.45f,
     {0.0f, 1.0f, 0.55f},
     0.22f,
     2.6f,
     10.0f,
     1.0f},
    {kStego,
     5.0f,
     1.2f,
     3.5f,
     30.0f,
     30.0f,
     1.6f,
     0.45f,
     0.9f,
     300.0f,
     0.7f,
     2.0f,
     {0.0f, 1.1f, 0.0f},
     0.9f,
     {0.0f, 1.5f, 1.3f},
     0.35f,
     4.0f,
     20.0f,
     1.5f},
    {kRex,
     4.0f,
     1.0f,
     5.0f,
     40.0f,
     45.0f,
     3.5f,
     0.7f,
     1.2f,
     800.0f,
     1.0f,
     4.0f,
     {0.0f, 2.0f, 0.0f},
     1.4f,
     {0.0f, 3.6f, 1.8f},
     0.55f,
     6.5f,
     35.0f,
     2.0f},
};

// The clips of a kind, made once and shared by every creature of the kind.
struct Sounds {
  std::vector<Clip> footSteps, alerts, taunts;
  Clip hurt, death, bite;
};
const Sounds& soundsOf(const Kind& kind) {
  static std::vector<std::pair<const Kind*, Sounds>> made;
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
// touches the player's standing capsule (a head that passes over the player's does not count).
float contactDistance(const Kind& kind) {
  auto reach = [](Vec3 centre, float radius) {
    // The capsule's axis runs between its two end spheres' centres.
    const float low = kPlayerBodyRadius, high = kPlayerBodyHeight - kPlayerBodyRadius;
    const float rise = centre.y < low ? low - centre.y : centre.y > high ? centre.y - high : 0.0f;
    const float touch = radius + kPlayerBodyRadius;
    return rise < touch ? centre.z + std::sqrt(touch * touch - rise * rise) : 0.0f;
  };
  return std::max(reach(kind.bodyCentre, kind.bodyRadius), reach(kind.headCentre, kind.headRadius));
}

GameObject& part(engine::World& world, const char* name, GameObject& root, Vec3 centre, float radius) {
  GameObject& o = world.createObject(name, &root.transform());
  o.setLayer(kCreatureLayer);
  o.setTag("Enemy");
  auto& collider = o.addComponent<engine::SphereCollider>();
  collider.setRadius(radius);
  collider.setCentre(centre);
  o.addComponent<engine::RigidBodyPart>();
  return o;
}

GameObject& build(engine::World& world, const Kind& kind) {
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
  agent.setStoppingDistance(contactDistance(kind) + kStopShortOfContact);

  auto& health = root.addComponent<engine::HealthUnit>();
  health.hitPoints = kind.hitPoints;
  health.run = &hunt::LevelRun::of(world);
  const Sounds& sounds = soundsOf(kind);
  health.hurtSound = sounds.hurt;
  health.deathSound = sounds.death;

  auto& attack = root.addComponent<engine::NpcAttackUnit>();
  attack.range = kind.biteRange;
  attack.damage = kind.biteDamage;
  attack.fireRate = kind.biteRate;
  attack.biteSound = sounds.bite;

  GameObject& model = world.createObject("Model", &root.transform());
  addAnimations(model.addComponent<engine::AnimationController>());
  part(world, "Body", root, kind.bodyCentre, kind.bodyRadius);
  part(world, "Head", root, kind.headCentre, kind.headRadius);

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
    templates.add(kind.name, [k](engine::World& w) -> GameObject& { return build(w, *k); });
  }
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
