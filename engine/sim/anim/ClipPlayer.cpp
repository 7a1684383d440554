/*
 * Keeps a list of clips and a clock for the one playing, with indices into that list for the
 * current clip and the queue. The indices stay valid because clips are replaced in place and never
 * removed. play and playQueued choose what runs, and onUpdate moves on when the clock reaches the
 * clip's length.
 */
#include "anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "anim/AnimationClip.h"
#include "core/Assert.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"

namespace engine {

void ClipPlayer::addClip(std::string name, float lengthSeconds, WrapMode wrap) {
  ENGINE_ASSERT(std::isfinite(lengthSeconds), "a clip's length must be a finite number");
  lengthSeconds = std::max(0.0f, lengthSeconds);
  // A clip that is playing takes its new length and wrap at the next update, and its clock keeps
  // running.
  for (Clip& clip : clips_) {
    if (clip.name == name) {
      clip.length = lengthSeconds;
      clip.wrap = wrap;
      return;
    }
  }
  clips_.push_back({std::move(name), lengthSeconds, wrap});
  queue_.reserve(clips_.size());
}

void ClipPlayer::addClip(const AnimationClip& clip) { addClip(clip.name, clip.lengthSeconds, clip.wrap); }

int ClipPlayer::findClip(std::string_view name) {
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name == name) return static_cast<int>(i);
  }
  // Remembering the name keeps a call repeated every frame from flooding the log.
  if (std::find(warnedMissing_.begin(), warnedMissing_.end(), name) == warnedMissing_.end()) {
    logWarning("clip player on '%s' has no clip '%.*s'", gameObject().name().c_str(),
               static_cast<int>(name.size()), name.data());
    warnedMissing_.emplace_back(name);
  }
  return -1;
}

void ClipPlayer::start(int clip) {
  current_ = clip;
  seconds_ = 0.0f;
}

bool ClipPlayer::play(std::string_view name) {
  int clip = findClip(name);
  if (clip < 0) return false;
  queue_.clear();
  start(clip);
  return true;
}

bool ClipPlayer::playQueued(std::string_view name) {
  int clip = findClip(name);
  if (clip < 0) return false;
  if (current_ < 0) {
    // Only waiting clips are checked for duplicates, so the current clip can be queued once to run
    // again after itself.
    start(clip);
  } else if (std::find(queue_.begin(), queue_.end(), clip) == queue_.end()) {
    queue_.push_back(clip);
  }
  return true;
}

void ClipPlayer::stop() {
  queue_.clear();
  current_ = -1;
  seconds_ = 0.0f;
}

bool ClipPlayer::isPlaying(std::string_view name) const {
  return current_ >= 0 && clips_[current_].name == name;
}

std::string_view ClipPlayer::currentClipName() const {
  return current_ < 0 ? std::string_view() : std::string_view(clips_[current_].name);
}

void ClipPlayer::onUpdate() {
  if (current_ < 0) return;
  seconds_ += world().time().deltaSeconds;
  const Clip& clip = clips_[current_];
  if (seconds_ < clip.length) return;
  // The queue is looked at before the wrap mode, which is how a waiting clip ends a loop. The next
  // clip starts at 0, without the time left over.
  if (!queue_.empty()) {
    int next = queue_.front();
    queue_.erase(queue_.begin());
    start(next);
  } else if (clip.wrap == WrapMode::Loop && clip.length > 0.0f) {
    // The overshoot is kept so that loops stay in time: 2.3 seconds into a clip of length 2
    // becomes 0.3. A length of 0 has no remainder, so such a clip ends even when set to loop.
    seconds_ = std::fmod(seconds_, clip.length);
  } else {
    current_ = -1;
    seconds_ = 0.0f;
  }
}

}  // namespace engine
