/*
 * Lines fill the free slots behind the newest until 256 are held; from then on each push
 * overwrites the oldest and moves the start on by one.
 */
#include "core/LogRing.h"

namespace engine {

LogRing::LogRing() : slots_(kCapacity) {
  for (LogLine& slot : slots_) slot.text.reserve(kReservedChars);
}

void LogRing::push(LogLevel level, std::string_view text) {
  LogLine* slot = nullptr;
  if (size_ < kCapacity) {
    slot = &slots_[(start_ + size_) % kCapacity];
    ++size_;
  } else {
    slot = &slots_[start_];
    start_ = (start_ + 1) % kCapacity;
  }
  slot->level = level;
  slot->text.assign(text);
}

void LogRing::clear() {
  start_ = 0;
  size_ = 0;
}

}  // namespace engine
