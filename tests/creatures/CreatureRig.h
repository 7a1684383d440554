#pragma once

#include <functional>
#include <memory>
#include <string>

#include "anim/AnimationController.h"
#include "audio/AudioSystem.h"
#include "audio/SoundClip.h"
#include "core/World.h"
#include "creatures/AI.h"
#include "fps/HealthUnit.h"
#include "fps/NpcAttackUnit.h"
#include "fps/NpcRoster.h"
#include "fps/PlayerWalker.h"
#include "fps/WaypointSet.h"
#include "game/LevelRun.h"
#include "nav/NavAgent.h"
#include "nav/NavMesh.h"
#include "nav/Navigation.h"
#include "physics/CharacterMover.h"
#include "physics/RigidBodyPart.h"
#include "physics/SphereCollider.h"
#include "tests/core/TestWorld.h"

namespace hunt::test {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kCreatureLayer = 9;  // outside the brains' search mask

// 80 m x 80 m of open ground on a navigation mesh, the roster on "NPC Manager", and a player with a
// body capsule, a walker and a lean point, standing far away in a corner.
struct CreatureRig {
  engine::test::TestWorld t;
  engine::Navigation& nav = t.world->service<engine::Navigation>();
  engine::GameObject& manager = t.world->createObject("NPC Manager");
  engine::NpcRoster& roster = manager.addComponent<engine::NpcRoster>();
  engine::GameObject& player = t.world->createObject("Player");
  engine::CharacterMover& playerBody = player.addComponent<engine::CharacterMover>();
  // Held still: tests place the player by hand and set its stance flags.
  engine::PlayerWalker& walker = player.addComponent<engine::PlayerWalker>();
  engine::GameObject& lean = t.world->createObject("Lean", &player.transform());
  LevelRun& run() { return LevelRun::of(*t.world); }
  int& kills = run().Killed;
  int& score = run().score;

  CreatureRig() {
    engine::NavGeometry ground;
    ground.addGroundPlane({0.0f, 0.0f, 0.0f}, 80.0f, 80.0f);
    engine::NavSettings settings;
    settings.buildThreads = 1;
    nav.setMesh(*engine::NavMesh::build(ground, settings));
    player.setTag("Player");
    walker.setEnabled(false);
    lean.transform().setLocalPosition({0.0f, 1.5f, 0.0f});
    walker.leanObj = lean;
    walker.leanCol = lean.addComponent<engine::SphereCollider>();
    player.transform().setPosition({38.0f, 1.0f, 38.0f});
  }

  // A creature with an agent, a body of two parts, hit points, an attack unit and an animation
  // controller; configure runs before it is first enabled.
  AI& creature(const std::string& name, engine::Vec3 at, const std::function<void(AI&)>& configure = {}) {
    engine::GameObject& o = t.world->createObject(name);
    o.setActive(false);
    o.setLayer(kCreatureLayer);
    o.transform().setPosition(at);
    o.addComponent<engine::NavAgent>();
    auto& health = o.addComponent<engine::HealthUnit>();
    health.run = &run();
    o.addComponent<engine::NpcAttackUnit>();
    auto& anim = o.addComponent<engine::AnimationController>();
    anim.addState("idle", 1.0f, true);
    anim.addInteger("AnimState");
    anim.addTrigger("Attack");
    // The body low in the middle, the head up front, apart from each other.
    const struct {
      const char* name;
      engine::Vec3 at;
      float radius;
    } parts[] = {{"Body", {0.0f, 0.5f, 0.0f}, 0.5f}, {"Head", {0.0f, 1.0f, 0.7f}, 0.2f}};
    for (const auto& part : parts) {
      engine::GameObject& p = t.world->createObject(part.name, &o.transform());
      p.setLayer(kCreatureLayer);
      p.transform().setLocalPosition(part.at);
      p.addComponent<engine::SphereCollider>().setRadius(part.radius);
      p.addComponent<engine::RigidBodyPart>();
    }
    AI& brain = o.addComponent<AI>();
    if (configure) configure(brain);
    o.setActive(true);
    return brain;
  }

  // A waypoint set of points along the ground.
  engine::WaypointSet& waypoints(std::initializer_list<engine::Vec3> points) {
    engine::GameObject& o = t.world->createObject("Waypoints");
    auto& set = o.addComponent<engine::WaypointSet>();
    int i = 0;
    for (engine::Vec3 p : points) {
      engine::GameObject& w = t.world->createObject("Waypoint" + std::to_string(i++), &o.transform());
      w.transform().setPosition(p);
      set.wayPoints.emplace_back(w);
    }
    return set;
  }

  void frames(int n) { t.frames(n); }
  void seconds(float s) { t.frames(static_cast<int>(s * 60.0f + 0.5f)); }
  float now() const { return t.world->time().now; }
  int animState(const AI& brain) const {
    return brain.AnimatorComponent ? brain.AnimatorComponent->getInteger("AnimState") : -1;
  }
};

inline std::shared_ptr<const engine::SoundClip> clip(std::string name, float seconds = 1.0f) {
  return std::make_shared<const engine::SoundClip>(engine::SoundClip{std::move(name), seconds});
}

// How many times a clip was heard since the audio record was last cleared.
inline int timesPlayed(engine::World& world, const std::string& clipName) {
  const engine::AudioSystem& audio = engine::audio(world);
  int n = 0;
  for (std::size_t i = 0; i < audio.eventCount(); ++i) {
    if (audio.event(i).clip == clipName && audio.event(i).kind != engine::AudioEventKind::Stop) ++n;
  }
  return n;
}

}  // namespace hunt::test
