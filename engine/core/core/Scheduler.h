#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Object.h"
#include "core/Routine.h"

namespace engine {

class Component;
class World;

// A member function of a component to call later, stored without allocation. Two targets are the
// same method when their member-function pointers are equal.
struct DelayedCallTarget {
  using Thunk = void (*)(Component& owner, const DelayedCallTarget& self);
  Thunk thunk = nullptr;
  alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
  const char* name = "";  // for tools that list pending calls; a string literal

  bool sameMethod(const DelayedCallTarget& other) const {
    return std::memcmp(method, other.method, sizeof method) == 0;
  }
};

// Runs timed routines and delayed calls. Owned by the world; all storage grows to the peak
// number of routines and calls and is then reused, so steady frames do not allocate.
class Probes;

class Scheduler {
 public:
  // Resumes are measured by the world's probes; its storage is made for the world's limits
  // (routines, delayed calls), which its limit probe counts reaching.
  Scheduler(Probes& probes, World& world);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The clocks that waits registered from now on measure against; set once per frame.
  void setNow(std::uint64_t frame, double gameNow, double realNow);

  // Runs the routine's body at once, up to its first wait.
  RoutineHandle start(Component& owner, Routine routine);
  // Stopping a routine that is running right now takes effect at its next wait.
  void stop(RoutineHandle routine);
  void stopAll(const Component& owner);
  bool isRunning(RoutineHandle routine) const;
  std::size_t runningCount() const { return liveRecords_; }
  std::size_t runningCount(const Component& owner) const;

  void invoke(Component& owner, const DelayedCallTarget& target, float delaySeconds);
  // With target null: any call of the owner.
  bool isInvoking(const Component& owner, const DelayedCallTarget* target) const;
  void cancelInvoke(const Component& owner, const DelayedCallTarget* target);
  std::size_t pendingCallCount() const;
  struct PendingCall {
    const Component* owner;
    const char* name;
    double due;  // game clock
  };
  // Pending calls in due order; replaces the contents of out.
  void pendingCalls(std::vector<PendingCall>& out) const;

  // Frame steps, in this order within a frame: due calls, then frame waits; end-of-frame waits later.
  void runDueCalls();
  void resumeFrameWaits();
  void resumeEndOfFrameWaits();

  // The owner is going away: its routines end and its calls are dropped.
  void forget(const Component& owner);

  // Routine-side entry points, used by the awaiters.
  void suspend(std::uint32_t record, detail::WaitKind kind, float seconds);
  void suspendOnRoutine(std::uint32_t record, RoutineHandle awaited);
  RoutineHandle startNested(std::uint32_t parentRecord, Routine routine);

 private:
  Probes& probes_;
  World& world_;
  struct Record {
    Routine::CoroutineHandle coroutine;
    Component* owner = nullptr;
    std::uint32_t generation = 1;
    detail::WaitKind wait = detail::WaitKind::None;
    bool running = false;
    bool stopRequested = false;
    std::uint64_t waitFrame = 0;  // frame in which the current wait began
    double until = 0.0;           // seconds on the wait's clock
    RoutineHandle awaited;
  };
  struct WaitEntry {
    std::uint32_t record;
    std::uint32_t generation;
  };
  struct Call {
    Handle<Component> owner;
    const Component* ownerKey;
    double due;
    std::uint64_t sequence;
    std::uint64_t frame;
    DelayedCallTarget target;
    bool cancelled;
  };

  std::uint32_t allocateRecord();
  void resume(std::uint32_t record);
  void finish(std::uint32_t record);
  bool isWaitValid(const WaitEntry& entry, detail::WaitKind kind) const;
  bool isDue(const Record& record) const;
  void compactCalls();

  std::vector<Record> records_;
  std::vector<std::uint32_t> freeRecords_;
  std::size_t liveRecords_ = 0;
  std::vector<WaitEntry> frameWaits_;  // next frame, game seconds, real seconds
  std::vector<WaitEntry> frameWaitsScratch_;
  std::vector<WaitEntry> endOfFrameWaits_;
  std::vector<WaitEntry> endOfFrameScratch_;

  std::vector<Call> calls_;
  std::vector<std::uint32_t> dueScratch_;
  std::uint64_t nextCallSequence_ = 0;
  bool callsNeedCompaction_ = false;

  std::uint64_t frame_ = 0;
  double gameNow_ = 0.0;
  double realNow_ = 0.0;
};

}  // namespace engine
