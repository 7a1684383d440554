#pragma once

#include <string>

#include "anim/ClipPlayer.h"

namespace engine {

// An animation asset as the engine sees it headless: its name (what a ClipPlayer plays it by),
// its length and how it wraps. Components hold clips as shared, read-only assets.
struct AnimationClip {
  std::string name;
  float lengthSeconds = 1.0f;
  WrapMode wrap = WrapMode::Once;
};

}  // namespace engine
