// A small game on the installed engine: a player capsule on a walled yard, a few crowd agents that
// walk to the player over a baked navigation mesh, and a ray from the player's eyes. It runs for a
// few seconds on the manual clock and says what it saw; the exit code is 0 when the agents came
// close and the ray found the wall.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/GameObject.h"
#include "core/World.h"
#include "nav/NavAgent.h"
#include "nav/Navigation.h"
#include "nav/SceneNavGeometry.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Physics.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr int kFrames = 600;      // ten seconds at 60 frames per second
constexpr float kArrived = 2.5f;  // metres from the player that count as there

GameObject& box(engine::World& world, const char* name, Vec3 centre, Vec3 size, bool walkable) {
  GameObject& object = world.createObject(name);
  object.transform().setPosition(centre);
  auto& collider = object.addComponent<engine::BoxCollider>();
  collider.setSize(size);
  collider.walkable = walkable;
  collider.obstacle = !walkable;
  return object;
}

float distanceXZ(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  d.y = 0.0f;
  return engine::math::magnitude(d);
}

}  // namespace

// The one argument, when given, is the folder for the navigation bake.
int main(int argc, char** argv) {
  engine::World world;  // the manual clock: 1/60 s a frame

  // The yard: ground whose top is at y = 0, and a wall between the agents and the player.
  box(world, "Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, true);
  box(world, "Wall", {0.0f, 1.5f, 6.0f}, {10.0f, 3.0f, 1.0f}, false);

  GameObject& player = world.createObject("Player");
  player.transform().setPosition({0.0f, 1.0f, 0.0f});
  auto& body = player.addComponent<engine::CapsuleCollider>();
  body.setRadius(0.4f);
  body.setHeight(1.8f);

  // Bake the mesh from the scene's static colliders, or load the bake a previous run left.
  engine::NavSettings settings;
  const std::filesystem::path cache = argc > 1
                                          ? std::filesystem::path(argv[1])
                                          : std::filesystem::temp_directory_path() / "hunt-example-navmesh";
  engine::Navigation& nav = engine::navigation(world);
  if (!nav.buildOrLoad(engine::collectSceneNavGeometry(world), settings, cache)) {
    std::puts("no navigation mesh could be built");
    return 1;
  }

  std::vector<engine::NavAgent*> agents;
  for (int i = 0; i < 4; ++i) {
    GameObject& walker = world.createObject("Walker");
    walker.transform().setPosition({-6.0f + 4.0f * static_cast<float>(i), 0.0f, 14.0f});
    auto& agent = walker.addComponent<engine::NavAgent>();
    agent.setSpeed(3.5f);
    agents.push_back(&agent);
  }
  world.runFrame();  // the agents join the crowd where they stand
  for (engine::NavAgent* agent : agents) agent->setDestination(player.transform().position());

  for (int frame = 0; frame < kFrames; ++frame) world.runFrame();

  int arrived = 0;
  for (engine::NavAgent* agent : agents) {
    Vec3 at = agent->transform().position();
    float away = distanceXZ(at, player.transform().position());
    std::printf("agent at (%.1f, %.1f, %.1f), %.1f m from the player\n", at.x, at.y, at.z, away);
    if (away < kArrived) ++arrived;
  }

  // The player looks along +Z: the wall is the first thing its eyes see.
  engine::RaycastHit hit;
  Vec3 eyes = player.transform().position() + Vec3{0.0f, 0.7f, 0.0f};
  bool seen = engine::physics(world).raycast(eyes + Vec3{0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 1.0f}, 50.0f, hit);
  std::printf("ray: %s at %.1f m\n", seen ? hit.gameObject()->name().c_str() : "nothing",
              seen ? hit.distance : 0.0f);
  std::printf("%d of %zu agents reached the player after %d frames\n", arrived, agents.size(), kFrames);
  return arrived == static_cast<int>(agents.size()) && seen && hit.gameObject()->name() == "Wall" ? 0 : 1;
}
