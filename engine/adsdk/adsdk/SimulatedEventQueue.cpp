/*
 * Keeps simulated SDK events sorted by real-clock due time and hands them out in later frames.
 * push marks each event with the faults pending for its kind at that moment, so a later
 * clearFaults does not change it; takeDue reads those marks and packs the remaining events in
 * place. bringForward and cancel touch only events whose time has not come. Each change must keep
 * events_ in order of due, then seq.
 */
#include "adsdk/SimulatedEventQueue.h"

#include <algorithm>
#include <utility>

#include "core/Assert.h"
#include "core/World.h"

namespace engine {

SimulatedEventQueue::SimulatedEventQueue(const World& world) : world_(world) { events_.reserve(32); }

void SimulatedEventQueue::push(int kind, std::uint32_t target, float delaySeconds, int detail) {
  ENGINE_ASSERT(kind >= 0 && kind < kMaxKinds, "event kind out of range");
  Event event;
  // While silent the short circuit leaves a pending drop unspent, so it waits for an event of its
  // kind pushed after the silence.
  event.lost = silent_ || std::exchange(drops_[kind], false);
  event.due = world_.realSeconds() + std::max(0.0f, delaySeconds);
  event.queuedFrame = world_.time().frameCount;
  event.kind = kind;
  event.target = target;
  event.detail = detail;
  if (holds_[kind]) {
    holds_[kind] = false;
    event.heldInScene = world_.sceneIndex();
  }
  int copies = 1 + std::exchange(repeats_[kind], 0);
  // Copies share the due time and marks but get their own seq; an extra of 1 queues two.
  // upper_bound puts each one behind events of equal due time, which keeps push order.
  for (int i = 0; i < copies; ++i) {
    event.seq = nextSeq_++;
    auto at = std::upper_bound(events_.begin(), events_.end(), event,
                               [](const Event& a, const Event& b) { return a.due < b.due; });
    events_.insert(at, event);
  }
}

bool SimulatedEventQueue::onTime(const Event& event) const {
  // The strict frame test keeps a zero-delay event out of the frame that queued it, though its due
  // time is already reached.
  return event.queuedFrame < world_.time().frameCount && event.due <= world_.realSeconds();
}

bool SimulatedEventQueue::held(const Event& event) const {
  // Scenes are compared by index, so reloading the same scene does not release the event.
  return event.heldBack() && event.heldInScene == world_.sceneIndex();
}

void SimulatedEventQueue::takeDue(std::vector<Event>& out) {
  out.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < events_.size(); ++i) {
    Event& event = events_[i];
    if (!onTime(event)) {
      events_[kept++] = event;
    } else if (held(event)) {
      if (!event.acted) {
        out.push_back(event);
        // Set after the copy went out: that copy is to be acted on, while the stored event comes
        // back later with acted set, for telling only.
        event.acted = true;
      }
      events_[kept++] = event;
    } else {
      out.push_back(event);
      out.back().heldInScene = kNotHeld;
    }
  }
  events_.resize(kept);
}

std::size_t SimulatedEventQueue::bringForward(int kind, std::uint32_t target, int detail) {
  const double now = world_.realSeconds();
  std::size_t moved = 0;
  for (Event& event : events_) {
    if (event.kind != kind || event.target != target || event.due <= now) continue;
    ++moved;
    event.due = now;
    if (detail != kKeepDetail) event.detail = detail;
  }
  // Back into due order; among equal times the push order stands, so an event queued before it
  // (the opening of the same show) is still heard first.
  if (moved > 0) {
    std::sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
      return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
  }
  return moved;
}

std::size_t SimulatedEventQueue::cancel(int kind, std::uint32_t target) {
  const double now = world_.realSeconds();
  return std::erase_if(events_, [kind, target, now](const Event& e) {
    return e.kind == kind && e.target == target && e.due > now;
  });
}

void SimulatedEventQueue::repeatNext(int kind, int extra) {
  ENGINE_ASSERT(kind >= 0 && kind < kMaxKinds, "event kind out of range");
  repeats_[kind] = std::max(0, extra);
}

void SimulatedEventQueue::holdNextUntilSceneChange(int kind) {
  ENGINE_ASSERT(kind >= 0 && kind < kMaxKinds, "event kind out of range");
  holds_[kind] = true;
}

void SimulatedEventQueue::dropNext(int kind) {
  ENGINE_ASSERT(kind >= 0 && kind < kMaxKinds, "event kind out of range");
  drops_[kind] = true;
}

void SimulatedEventQueue::setSilent(bool silent) {
  silent_ = silent;
  if (!silent) return;
  // Events marked here stay lost even when the silence is turned off before they come due.
  for (Event& event : events_) event.lost = true;
}

void SimulatedEventQueue::clearFaults() {
  repeats_.fill(0);
  holds_.fill(false);
  drops_.fill(false);
  loadFailures_ = 0;
  silent_ = false;
}

void SimulatedEventQueue::failNextLoads(int count) { loadFailures_ = std::max(0, count); }

bool SimulatedEventQueue::takeLoadFailure() {
  if (loadFailures_ == 0) return false;
  --loadFailures_;
  return true;
}

}  // namespace engine
