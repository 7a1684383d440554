#pragma once

#include <cstdint>

namespace engine {

// The clocks as a frame sees them; all values are taken at the start of the frame.
struct FrameTime {
  float now = 0.0f;                 // game clock, seconds; stands still at time scale 0
  float deltaSeconds = 0.0f;        // this frame's game step = real step x time scale
  float smoothDeltaSeconds = 0.0f;  // game step smoothed over recent frames
  float timeScale = 1.0f;           // [Limit: >= 0]
  float realNow = 0.0f;             // real clock, seconds since start-up
  float realDeltaSeconds = 0.0f;    // this frame's real step
  float levelAge = 0.0f;            // game seconds since the current scene loaded
  std::uint64_t frameCount = 0;     // frames begun since start-up
};

}  // namespace engine
