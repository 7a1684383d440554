#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/EventStream.h"
#include "app/HeadlessRunner.h"
#include "content/DinoBody.h"
#include "content/LevelGround.h"
#include "content/Scenes.h"
#include "core/World.h"
#include "creatures/EnemyPlayer.h"
#include "fps/HealthUnit.h"
#include "fps/PlayerArsenal.h"
#include "fps/WeaponUnit.h"
#include "render/Camera.h"
#include "render/SceneView.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using Json = nlohmann::json;
namespace math = engine::math;

// The level scene driven through the console at 60 frames a second.
struct Rig {
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("hunt-dino-hits-" + std::to_string(::getpid()) + ".jsonl");
  std::unique_ptr<engine::World> world =
      std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
  app::EventStream events;
  std::optional<app::HeadlessRunner> runner;
  std::optional<app::Console> console;
  std::size_t read = 0;

  Rig() {
    std::string problem;
    EXPECT_TRUE(events.open(file.string(), problem)) << problem;
    events.attach(*world);
    runner.emplace(*world, events, std::nullopt);
    console.emplace(*world, events, *runner);
    content::registerScenes(*world);
    run("play 0");
    run("frames 10");
  }
  ~Rig() { std::filesystem::remove(file); }

  Json run(const std::string& command) {
    console->execute(command);
    std::ifstream in(file);
    std::string text;
    Json last;
    for (std::size_t i = 0; std::getline(in, text); ++i) {
      if (i >= read) {
        last = Json::parse(text);
        ++read;
      }
    }
    EXPECT_EQ(last["ok"], true) << command << ": " << last.dump();
    return last;
  }
};

Vec3 partCentre(const GameObject& dino, content::PartRole role) {
  const content::DinoPose& pose = dino.getComponent<content::DinoBody>()->pose();
  for (std::size_t i = 0; i < pose.count; ++i) {
    if (pose.parts[i].role == role) return Vec3(engine::placementOf(dino) * pose.parts[i].placement[3]);
  }
  ADD_FAILURE() << "no such part";
  return Vec3{0.0f};
}

// Between the legs, low, where the player sees ground through them: for two legs the middle of the
// shins seen from ahead; for four, the middle between the near side's front and hind shins.
Vec3 legGap(const GameObject& dino) {
  const content::DinoPose& pose = dino.getComponent<content::DinoBody>()->pose();
  Vec3 shins[4];
  int legs = 0, bone = 0;
  for (std::size_t i = 0; i < pose.count && legs < 4; ++i) {
    if (pose.parts[i].role != content::PartRole::Leg) continue;
    if (bone++ % 2 == 1) shins[legs++] = Vec3(pose.parts[i].placement[3]);
  }
  Vec3 local = legs == 2 ? (shins[0] + shins[1]) * 0.5f : (shins[0] + shins[2]) * 0.5f;
  return Vec3(engine::placementOf(dino) * engine::Vec4(local, 1.0f));
}

// The shot of the selected weapon through the pixel where `point` is seen by the main camera.
engine::WeaponUnit::Shot shootThroughPixelOf(Rig& rig, Vec3 point) {
  engine::Camera* camera = engine::Camera::main(*rig.world);
  engine::WeaponUnit* gun = rig.world->findObjectOfType<engine::PlayerArsenal>()->currentWeapon();
  Vec3 screen = camera->worldToScreenPoint(point);
  EXPECT_GT(screen.z, camera->nearClipPlane);
  engine::Vec2 pixel{std::floor(screen.x) + 0.5f, std::floor(screen.y) + 0.5f};
  engine::Ray ray = camera->screenPointToRay(pixel);
  gun->ammo = gun->magazineSize;
  gun->fireRate = 0.0f;
  gun->spread = gun->aimSpread = 0.0f;
  gun->damage = 0.0f;  // what it strikes is told; the creature stays as it is for the next shot
  return gun->Fire(ray.origin, ray.direction);
}

// A stretch of open ground that stays level for 40 m every way round, so that the player looks at a
// creature from its own height, away from `avoid` (the creatures already placed) and the houses near
// the player's start.
Vec3 levelGround(Vec3 home, const std::vector<Vec3>& avoid) {
  for (float r = 60.0f; r < 400.0f; r += 10.0f) {
    for (int k = 0; k < 32; ++k) {
      const float a = 0.19634954f * static_cast<float>(k);
      Vec3 p{home.x + r * std::cos(a), 0.0f, home.z + r * std::sin(a)};
      if (std::fabs(p.x) > 180.0f || std::fabs(p.z) > 180.0f) continue;
      bool clear = true;
      for (const Vec3& q : avoid) clear = clear && std::hypot(p.x - q.x, p.z - q.z) > 50.0f;
      const float h = content::groundHeight(p.x, p.z);
      for (int d = 0; d < 8 && clear; ++d) {
        const float b = 0.7853982f * static_cast<float>(d);
        for (float reach : {5.0f, 15.0f, 40.0f}) {
          const float g = content::groundHeight(p.x + reach * std::cos(b), p.z + reach * std::sin(b));
          clear = clear && std::fabs(g - h) < 0.3f + 0.02f * reach;
        }
      }
      if (clear) return {p.x, h, p.z};
    }
  }
  ADD_FAILURE() << "no level ground";
  return home;
}

// For each kind, in each clip it is shot in, from near and far: a shot through the pixel of the
// drawn head is a head hit, through the drawn torso a body hit, and between the drawn legs it
// hits no creature.
TEST(DinoHits, ShotsAtTheDrawnHeadTorsoAndLegGapHitHeadBodyAndNothing) {
  Rig rig;
  GameObject* player = rig.world->findWithTag("Player");
  ASSERT_TRUE(player);
  const Vec3 home = player->transform().position();
  struct Kind {
    const char* name;
    const char* spawn;  // a template, or null for a roaming dinosaur of that name
    bool fourLegs;
  } kinds[] = {{"Raptor", "Raptor", false},
               {"Stego", "Stego", true},
               {"Rex", "Rex", false},
               {"Roamer1", nullptr, true},
               {"Walker1", nullptr, true}};
  int cases = 0;
  std::vector<Vec3> placed;
  for (const Kind& kind : kinds) {
    const Vec3 at = levelGround(home, placed);
    placed.push_back(at);
    if (kind.spawn) {
      rig.run(std::string("spawn ") + kind.spawn + " " + kind.name + " " + std::to_string(at.x) + " " +
              std::to_string(at.z) + " yaw=30 hp=1000000 standWatch=1");
    }
    GameObject* dino = rig.world->find(kind.name);
    ASSERT_TRUE(dino) << kind.name;
    if (!kind.spawn) {
      dino->transform().setPosition({at.x, content::groundHeight(at.x, at.z), at.z});
      dino->transform().setEulerAngles({0.0f, 30.0f, 0.0f});
      dino->getComponent<engine::HealthUnit>()->hitPoints = 1.0e6f;
      // The route walker falls to its first hit; here it takes hits as the others do.
      if (auto* once = dino->getComponent<hunt::EnemyPlayer>()) rig.world->destroy(*once);
    }
    for (const char* clip : {"idle", "walk", "run", "attack"}) {
      rig.run(std::string("creature ") + kind.name + " pose " + clip);
      for (float distance : {5.0f, 15.0f, 40.0f}) {
        SCOPED_TRACE(testing::Message() << kind.name << " " << clip << " at " << distance << " m");
        const Vec3 dinoAt = dino->transform().position();
        const Vec3 ahead = dino->transform().forward(), side = dino->transform().right();
        auto lookFrom = [&](Vec3 direction) {
          Vec3 from = dinoAt + direction * distance;
          from.y = content::groundHeight(from.x, from.z);
          rig.run("player place " + std::to_string(from.x) + " " + std::to_string(from.y) + " " +
                  std::to_string(from.z));
          rig.run(std::string("aim ") + kind.name + " body");
          rig.run("frames 40");  // the view catches up with the body
          rig.run(std::string("aim ") + kind.name + " body");
          rig.run("frames 1");
        };
        // Head and torso from the side, where neither hides the other.
        lookFrom(side);

        // What the player sees is this pose: the frame's drawing has the head where it is posed.
        engine::SceneView view;
        view.gather(*rig.world, 16.0f / 9.0f);
        const Vec3 head = partCentre(*dino, content::PartRole::Head);
        bool drawn = false;
        for (const engine::DrawInstance& d : view.instances(engine::MeshKind::Ellipsoid))
          drawn = drawn || math::approximately(Vec3(d.model[3]), head, 1e-3f);
        EXPECT_TRUE(drawn) << "the head is drawn where it is posed";

        engine::WeaponUnit::Shot shot = shootThroughPixelOf(rig, head);
        EXPECT_TRUE(shot.hit && shot.head) << "head: struck " << shot.struck;
        shot = shootThroughPixelOf(rig, partCentre(*dino, content::PartRole::Torso));
        EXPECT_TRUE(shot.hit && !shot.head) << "torso: struck " << shot.struck;
        // Two legs are seen apart from ahead, four from the side.
        if (!kind.fourLegs) lookFrom(ahead);
        shot = shootThroughPixelOf(rig, legGap(*dino));
        EXPECT_FALSE(shot.hit) << "between the legs: struck " << shot.struck;
        ++cases;
      }
    }
  }
  EXPECT_EQ(cases, 5 * 4 * 3);
}

// `aim NAME head` turns the view onto the drawn head: the centre of the screen is on it, and the
// shot that follows is a head shot.
TEST(DinoHits, AimingAtTheHeadPutsTheCrosshairOnTheDrawnHead) {
  Rig rig;
  const Vec3 home = rig.world->findWithTag("Player")->transform().position();
  rig.run("spawn Raptor Target " + std::to_string(home.x) + " " + std::to_string(home.z + 12.0f) +
          " yaw=200 hp=1000000 standWatch=1");
  rig.run("frames 120");  // the weapon is ready
  for (const char* clip : {"idle", "walk", "attack"}) {
    SCOPED_TRACE(clip);
    rig.run(std::string("creature Target pose ") + clip);
    rig.run("frames 20");
    rig.run("aim Target head");
    GameObject& dino = *rig.world->find("Target");
    engine::Camera* camera = engine::Camera::main(*rig.world);
    const Vec3 head = partCentre(dino, content::PartRole::Head);
    const Vec3 eye = camera->transform().position();
    const float sight = math::angle(camera->transform().forward(), head - eye);
    const float headAngle =
        std::atan2(dino.getComponent<content::DinoBody>()->pose().headRadius, math::distance(eye, head)) *
        57.2957795f;
    EXPECT_LT(sight, 0.5f * headAngle);
    engine::WeaponUnit* gun = rig.world->findObjectOfType<engine::PlayerArsenal>()->currentWeapon();
    gun->spread = gun->aimSpread = 0.0f;
    gun->ammo = gun->magazineSize;
    gun->damage = 0.0f;
    gun->fireRate = 0.0f;
    Json shot = rig.run("shoot");
    EXPECT_EQ(shot["head"], true) << shot.dump();
  }
}

}  // namespace
