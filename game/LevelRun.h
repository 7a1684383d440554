#pragma once

#include "core/AppContext.h"
#include "fps/RunState.h"

namespace engine {
class World;
}

namespace hunt {

// The state of one running game that crosses its scenes: the menu's hand-over of the chosen
// level into a level run and back (GuiManager's), and the live counters of a level run that the
// first-person kit and the creatures read or write (GameManager's). A service of the game's
// context, so it survives scene loads and another game in the same process has its own.
class LevelRun : public engine::ContextService, public engine::RunState {
 public:
  explicit LevelRun(engine::AppContext& /*context*/) {}
  // The run of the game that `world` belongs to.
  static LevelRun& of(engine::World& world);

  // ---- The menu's hand-over ----
  int Level = 0;          // the level being played; after a completion, the number of the next level
  int LevelComplete = 0;  // 0: the menu opens at its main panel; 1, 2 or 3: at that mode's level panel

  // ---- Run counters ----
  int Killed = 0;            // dinosaurs killed in this run
  int score = 0;             // coins earned in this run
  bool lastDino = false;     // the next kill ends the level
  bool levelFailed = false;  // a creature has defeated the player
  bool zoomblock = false;    // asks the player to leave the zoomed aim view

  // ---- What the kit sees of it ----
  void countKill(int coins) override;
  bool lastTargetDue() const override { return lastDino; }
  bool zoomBlockRequested() const override { return zoomblock; }
  void setZoomBlockRequest(bool requested) override { zoomblock = requested; }
  int level() const override { return Level; }
};

}  // namespace hunt
