#pragma once

#include "fps/RunState.h"

namespace engine::test {

// The level run as the kit sees it, its values in plain fields for a test to set and read.
struct KitRun : RunState {
  int kills = 0;
  int score = 0;
  int levelNumber = 0;
  bool lastDino = false;
  bool zoomBlock = false;

  void countKill(int coins) override {
    ++kills;
    score += coins;
  }
  bool lastTargetDue() const override { return lastDino; }
  bool zoomBlockRequested() const override { return zoomBlock; }
  void setZoomBlockRequest(bool requested) override { zoomBlock = requested; }
  int level() const override { return levelNumber; }
};

}  // namespace engine::test
