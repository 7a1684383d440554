/*
 * Builds the "roamers" answer from the live components of the world. Enemy and EnemyPlayer objects
 * go into one list, told apart by "kind": both start from the same common entry and then add
 * fields of their own. It only reads, so asking does not disturb the game.
 */
#include "app/CreatureCommands.h"

#include <cmath>
#include <vector>

#include "anim/ClipPlayer.h"
#include "core/World.h"
#include "creatures/Enemy.h"
#include "creatures/EnemyPlayer.h"
#include "fps/HealthUnit.h"
#include "fps/PlayerCore.h"

namespace app {

namespace {
using Json = nlohmann::ordered_json;

// Centimetres are plenty to follow a creature, and keep the lines short.
double rounded(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
// Each coordinate is rounded to two decimals: 1.237 becomes 123.7, then 124, then 1.24.
Json place(engine::Vec3 v) { return Json::array({rounded(v.x), rounded(v.y), rounded(v.z)}); }

Json common(const engine::Component& c, const char* kind) {
  const engine::GameObject& o = c.gameObject();
  const engine::Transform& t = o.transform();
  Json entry{{"name", o.name()},
             {"kind", kind},
             {"position", place(t.position())},
             {"heading", rounded(t.eulerAngles().y)}};
  return entry;
}

// A null object or one without a ClipPlayer gives an empty name, so "clip" is there in either
// case.
std::string clipOf(const engine::GameObject* o) {
  const auto* clips = o ? o->getComponent<engine::ClipPlayer>() : nullptr;
  return clips ? std::string(clips->currentClipName()) : std::string();
}
}  // namespace

Json describeRoamers(engine::World& world) {
  Json list = Json::array();
  std::vector<hunt::Enemy*> wanderers;
  world.findObjectsOfType(wanderers);
  for (hunt::Enemy* e : wanderers) {
    Json entry = common(*e, "wander");
    // The clip is looked up on `Myself` when that is set, otherwise on the component's own object.
    entry["clip"] = clipOf(e->Myself.get() ? e->Myself.get() : &e->gameObject());
    entry["target"] = place(e->targetPosition);
    entry["framesLeft"] = e->timethink;
    const auto* health = e->gameObject().getComponent<engine::HealthUnit>();
    entry["hitPoints"] = health ? health->hitPoints : 0.0f;
    // Without a HealthUnit the entry shows 0 hit points yet not dead, so read "dead" rather than
    // testing the points.
    entry["dead"] = health && health->dead();
    list.push_back(std::move(entry));
  }
  std::vector<hunt::EnemyPlayer*> walkers;
  world.findObjectsOfType(walkers);
  for (hunt::EnemyPlayer* w : walkers) {
    Json entry = common(*w, "route");
    entry["clip"] = clipOf(&w->gameObject());
    entry["waypoint"] = w->currentWaypoint;
    entry["forward"] = w->forward;
    entry["pausing"] = w->curTime != 0.0f;
    entry["grounded"] = w->IsGrounded();
    entry["dead"] = w->dead;
    list.push_back(std::move(entry));
  }
  Json answer{{"roamers", std::move(list)}};
  // With no player in the scene the "player" key is left out instead of being null.
  if (engine::PlayerCore* player = world.findObjectOfType<engine::PlayerCore>()) {
    answer["player"] = {{"position", place(player->transform().position())},
                        {"hitPoints", player->hitPoints},
                        {"hitsTaken", player->hitsTaken()}};
  }
  return answer;
}

}  // namespace app
