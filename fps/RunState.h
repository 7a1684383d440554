#pragma once

namespace engine {

// What the kit reads and writes of the game's level run: the game's run service implements it,
// and the scene's content hands it to the kit's components that take part in the run (a roaming
// creature outside the run gets none).
class RunState {
 public:
  virtual ~RunState() = default;
  // A counted kill: one more kill, and `coins` more for the run.
  virtual void countKill(int coins) = 0;
  // The level's last kill is due (the kill-shot view plays it).
  virtual bool lastTargetDue() const = 0;
  // The game's request that the player leave the zoomed aim view; the player clears it once
  // acted on.
  virtual bool zoomBlockRequested() const = 0;
  virtual void setZoomBlockRequest(bool requested) = 0;
  // The level being played (1 to 30; 0 outside the level table).
  virtual int level() const = 0;
};

}  // namespace engine
