#pragma once

#include <chrono>

namespace engine {

// Where the frame loop reads real time from: seconds since the clock started, sampled once at
// the start of every frame.
class RealClock {
 public:
  virtual ~RealClock() = default;
  virtual double sampleSeconds() = 0;
};

class SteadyClock final : public RealClock {
 public:
  SteadyClock() : start_(std::chrono::steady_clock::now()) {}
  double sampleSeconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Deterministic time for tests and the headless runner: every sample is one fixed frame later.
class ManualClock final : public RealClock {
 public:
  static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

  explicit ManualClock(double frameSeconds = kDefaultFrameSeconds) : frameSeconds_(frameSeconds) {}
  double sampleSeconds() override {
    now_ += frameSeconds_ + pending_;
    pending_ = 0.0;
    return now_;
  }
  // Adds to the next frame's step, as a stall of the device would.
  void advance(double seconds) { pending_ += seconds; }
  void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }
  double frameSeconds() const { return frameSeconds_; }
  double now() const { return now_; }

 private:
  double frameSeconds_;
  double now_ = 0.0;
  double pending_ = 0.0;
};

}  // namespace engine
