#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class World;

// The events a simulated ad SDK has produced and not yet delivered, and the faults asked of it.
// An event is due once its real-clock time has come, never in the frame that queued it, so an
// SDK that takes the due events at the start of a frame delivers them before any frame step.
// Event kinds are the SDK's own small codes. [Limit: kinds < kMaxKinds]
class SimulatedEventQueue {
 public:
  static constexpr int kMaxKinds = 32;
  static constexpr int kNotHeld = -1000;

  struct Event {
    double due = 0.0;  // real clock
    std::uint64_t seq = 0;
    std::uint64_t queuedFrame = 0;
    int heldInScene = kNotHeld;  // waits until another scene is loaded
    int kind = 0;
    std::uint32_t target = 0;  // the SDK's own object id
    int detail = 0;
    // Lost on its way to the app: the SDK's own state still follows it, but no listener hears it.
    bool lost = false;
    // A held event whose time has come: the SDK has acted on it (its ad left the screen, its load
    // ended) and only the app's hearing of it still waits for the scene change.
    bool acted = false;

    // As handed out by takeDue: the SDK acts on it unless `acted`, and tells the app unless it is
    // lost or `heldBack()` (a held event on its time, which comes again, acted, once released).
    bool heldBack() const { return heldInScene != kNotHeld; }
  };

  explicit SimulatedEventQueue(const World& world);

  // Queues one event `delaySeconds` of real time from now (and at least one frame ahead),
  // applying the repeat and hold faults asked for its kind.
  void push(int kind, std::uint32_t target, float delaySeconds, int detail = 0);
  // Moves the due events into `out` (emptied first), earliest first and in queue order among
  // equals. A held event is handed out twice: on its time, to act on only, and once another
  // scene is loaded, to tell only. Storage is reused, so steady frames do not allocate.
  void takeDue(std::vector<Event>& out);
  std::size_t size() const { return events_.size(); }
  const std::vector<Event>& events() const { return events_; }
  void clear() { events_.clear(); }

  // ---- What the user does to an ad on screen ----
  // Makes the queued events of `kind` for `target` whose time has not come yet due now, each
  // with what the faults made of it: a lost one stays lost, a held one held, repeated copies come
  // as copies; `detail`, unless kKeepDetail, replaces theirs. Returns how many were moved.
  static constexpr int kKeepDetail = -1;
  std::size_t bringForward(int kind, std::uint32_t target, int detail = kKeepDetail);
  // Takes the queued events of `kind` for `target` whose time has not come yet out unheard.
  // Returns how many there were.
  std::size_t cancel(int kind, std::uint32_t target);

  // ---- Faults; each is used up as it applies ----
  // The next event of `kind` is delivered 1 + extra times.
  void repeatNext(int kind, int extra);
  // The app hears the next event of `kind` only once a scene of another index is loaded; the SDK
  // acts on it at its time, as a device's service would while its callbacks are delayed.
  void holdNextUntilSceneChange(int kind);
  // The next event of `kind` is lost on its way to the app.
  void dropNext(int kind);
  // The next `count` loads fail whatever the fill.
  void failNextLoads(int count);
  bool takeLoadFailure();
  int pendingLoadFailures() const { return loadFailures_; }
  // While silent the app hears nothing from the SDK: what is queued and what comes later is lost,
  // as with a network that went quiet mid-request. Stays until turned off.
  void setSilent(bool silent);
  bool silent() const { return silent_; }
  // Forgets every fault asked for and not yet used up, silence included.
  void clearFaults();

 private:
  bool onTime(const Event& event) const;
  bool held(const Event& event) const;

  const World& world_;
  std::vector<Event> events_;  // due order, then push order
  std::array<int, kMaxKinds> repeats_{};
  std::array<bool, kMaxKinds> holds_{};
  std::array<bool, kMaxKinds> drops_{};
  int loadFailures_ = 0;
  bool silent_ = false;
  std::uint64_t nextSeq_ = 0;
};

}  // namespace engine
