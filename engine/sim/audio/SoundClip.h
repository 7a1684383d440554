#pragma once

#include <string>

namespace engine {

// A sound asset as the engine sees it headless: what it is called and how long it lasts.
struct SoundClip {
  std::string name;
  float lengthSeconds = 0.0f;
};

}  // namespace engine
