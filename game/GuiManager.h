#pragma once

#include "platform/core/Component.h"

namespace hunt {

// The menu's controller. Its run state lives in process-wide statics: it carries the chosen level
// into a level run and the mode to reopen back to the menu.
class GuiManager : public engine::Component {
 public:
  // The level being played; after a completion, the number of the next level.
  static inline int Level = 0;
  // 0: the menu opens at its main panel; 1, 2 or 3: at that mode's level panel.
  static inline int LevelComplete = 0;
};

}  // namespace hunt
