#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"

namespace engine {

struct AnimationClip;

enum class WrapMode { Once, Loop };

// Plays one named clip at a time on the game clock, with a queue of clips to follow it. A
// queued clip starts when the current one ends; after a looping clip that is the end of the
// current cycle.
class ClipPlayer : public Component {
 public:
  // Adding a name again replaces that clip's settings.
  void addClip(std::string name, float lengthSeconds, WrapMode wrap = WrapMode::Once);
  void addClip(const AnimationClip& clip);

  // Stops everything, the queue included, and plays the clip from its start. A missing clip
  // returns false and warns (once per name).
  bool play(std::string_view name);
  // Plays the clip after the current one, or now when nothing plays. A clip already waiting
  // keeps its place: the queue holds each clip at most once.
  bool playQueued(std::string_view name);
  void stop();

  bool isPlaying() const { return current_ >= 0; }
  bool isPlaying(std::string_view name) const;
  std::string_view currentClipName() const;
  float currentClipSeconds() const { return seconds_; }
  std::size_t queuedCount() const { return queue_.size(); }

 protected:
  void onUpdate() override;

 private:
  struct Clip {
    std::string name;
    float length;
    WrapMode wrap;
  };

  int findClip(std::string_view name);
  void start(int clip);

  std::vector<Clip> clips_;
  std::vector<int> queue_;  // capacity kept at the clip count, so queueing never allocates
  std::vector<std::string> warnedMissing_;
  int current_ = -1;
  float seconds_ = 0.0f;
};

}  // namespace engine
