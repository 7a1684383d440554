/*
 * Runs timed routines and delayed calls against the clocks given to setNow(). start() puts a
 * coroutine into a record and runs it at once to its first wait; a co_await that suspends then
 * files an entry in the frame or end-of-frame list, or notes the routine it waits for. The resume
 * steps walk those lists, while finish() wakes the routines waiting for the one that ended.
 * Records are reused, so a generation number tells old handles and list entries from current ones.
 * setNow() has to come before a frame's steps, since timed waits and delayed calls become due only
 * in a later frame than they were made.
 */
#include "core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "core/Assert.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Probe.h"
#include "core/World.h"

namespace engine {

namespace {
// Clock values accumulate frame steps in double; a wait that ends exactly on a frame boundary
// must not slip to the next frame by a rounding error.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

// ---- Routine and its promise ------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

// The handle is empty once start() has released it, so this destroys only a coroutine that was
// never started.
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
  logError("a timed routine threw an exception; routines must not throw");
  std::terminate();
}

// The nested routine runs to its first wait right here, before the caller suspends. If it ended on
// the way, the awaiter is ready and the caller goes on without suspending.
detail::RoutineAwaiter Routine::promise_type::await_transform(Routine&& nested) {
  RoutineHandle started = scheduler->startNested(record, std::move(nested));
  return {started, !scheduler->isRunning(started)};
}

detail::RoutineAwaiter Routine::promise_type::await_transform(RoutineHandle started) {
  return {started, !scheduler->isRunning(started)};
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::CoroutineHandle waiting) const {
  auto& promise = waiting.promise();
  promise.scheduler->suspend(promise.record, kind, seconds);
}

void RoutineAwaiter::await_suspend(Routine::CoroutineHandle waiting) const {
  auto& promise = waiting.promise();
  promise.scheduler->suspendOnRoutine(promise.record, awaited);
}
}  // namespace detail

// ---- Scheduler: routines ----------------------------------------------------------------------

Scheduler::Scheduler(Probes& probes, World& world) : probes_(probes), world_(world) {
  const WorldLimits& limits = world.limits();
  records_.reserve(limits.routines);
  freeRecords_.reserve(limits.routines);
  frameWaits_.reserve(limits.routines);
  frameWaitsScratch_.reserve(limits.routines);
  endOfFrameWaits_.reserve(64);
  endOfFrameScratch_.reserve(64);
  calls_.reserve(limits.delayedCalls);
  dueScratch_.reserve(limits.delayedCalls);
}

Scheduler::~Scheduler() {
  for (Record& r : records_) {
    if (r.coroutine) r.coroutine.destroy();
  }
}

void Scheduler::setNow(std::uint64_t frame, double gameNow, double realNow) {
  frame_ = frame;
  gameNow_ = gameNow;
  realNow_ = realNow;
}

std::uint32_t Scheduler::allocateRecord() {
  world_.noteFull(Capacity::Routines, liveRecords_, world_.limits().routines);
  std::uint32_t index;
  if (freeRecords_.empty()) {
    index = static_cast<std::uint32_t>(records_.size());
    // Past the reserved number this moves the table, so a reference to a record must not be used
    // after anything that can start a routine.
    records_.emplace_back();
    // Every record may come back free at once: room for all, so that ending routines never grows it.
    if (freeRecords_.capacity() < records_.capacity()) freeRecords_.reserve(records_.capacity());
  } else {
    index = freeRecords_.back();
    freeRecords_.pop_back();
  }
  ++liveRecords_;
  return index;
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
  Routine::CoroutineHandle coroutine = routine.release();
  ENGINE_ASSERT(coroutine, "start() needs a routine that has not been started or moved from");
  std::uint32_t index = allocateRecord();
  Record& r = records_[index];
  r.coroutine = coroutine;
  r.owner = &owner;
  r.wait = detail::WaitKind::None;
  r.running = false;
  r.stopRequested = false;
  r.awaited = {};
  coroutine.promise().scheduler = this;
  coroutine.promise().record = index;
  // Made before the first run, because a routine that ends at once raises the record's generation;
  // the returned handle then reads as not running.
  RoutineHandle handle(index, r.generation);
  resume(index);
  return handle;
}

RoutineHandle Scheduler::startNested(std::uint32_t parentRecord, Routine routine) {
  return start(*records_[parentRecord].owner, std::move(routine));
}

// A routine told to stop from inside its own body counts as ended from that moment, although the
// body still runs on to its next suspension.
bool Scheduler::isRunning(RoutineHandle routine) const {
  if (routine.empty() || routine.index_ >= records_.size()) return false;
  const Record& r = records_[routine.index_];
  return r.coroutine && r.generation == routine.generation_ && !r.stopRequested;
}

std::size_t Scheduler::runningCount(const Component& owner) const {
  return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [&](const Record& r) {
    return r.coroutine && r.owner == &owner && !r.stopRequested;
  }));
}

void Scheduler::resume(std::uint32_t index) {
  ProbeScope probe(probes_, ProbeSection::RoutineResume);
  probe.addItems(1);
  Record* r = &records_[index];
  r->wait = detail::WaitKind::None;
  // While this is set, stop() and stopAll() only mark the record, because a coroutine must not be
  // destroyed while it executes.
  r->running = true;
  Routine::CoroutineHandle coroutine = r->coroutine;
  coroutine.resume();
  r = &records_[index];  // the body may have started routines and grown the table
  r->running = false;
  // A stop requested by the body takes effect here. If the body had just filed a wait, its list
  // entry goes stale with the new generation.
  if (coroutine.done() || r->stopRequested) finish(index);
}

// The record is released before the frame is destroyed: that runs the destructors of the routine's
// locals, and if they call the scheduler they find this routine already gone.
void Scheduler::finish(std::uint32_t index) {
  Record& r = records_[index];
  RoutineHandle ended(index, r.generation);
  Routine::CoroutineHandle coroutine = r.coroutine;
  r.coroutine = {};
  r.owner = nullptr;
  r.wait = detail::WaitKind::None;
  r.stopRequested = false;
  // Invalidates old handles and entries before the record is reused: a handle with generation 3 no
  // longer matches once this reads 4. The waiters below are matched by the old number kept in
  // ended.
  ++r.generation;
  freeRecords_.push_back(index);
  --liveRecords_;
  coroutine.destroy();

  // Waiters go on in the same frame, as soon as the routine they wait for has ended.
  for (std::uint32_t i = 0; i < records_.size(); ++i) {
    // Fetched anew each round, since resume() can grow and move the table.
    const Record& w = records_[i];
    if (w.coroutine && !w.running && !w.stopRequested && w.wait == detail::WaitKind::Routine &&
        w.awaited == ended) {
      // A waiter that ends here wakes its own waiters in turn, so a chain of nested routines can
      // unwind within one call.
      resume(i);
    }
  }
}

void Scheduler::stop(RoutineHandle routine) {
  if (!isRunning(routine)) return;
  Record& r = records_[routine.index_];
  if (r.running) {
    r.stopRequested = true;
  } else {
    finish(routine.index_);
  }
}

void Scheduler::stopAll(const Component& owner) {
  // Mark first, so that ending one routine does not resume another of the same owner.
  bool any = false;
  for (Record& r : records_) {
    if (r.coroutine && r.owner == &owner) {
      r.stopRequested = true;
      any = true;
    }
  }
  if (!any) return;
  for (std::uint32_t i = 0; i < records_.size(); ++i) {
    const Record& r = records_[i];
    // Records are checked afresh because finish() can resume routines of other owners, which may
    // change the table. A running routine stays marked, and resume() finishes it when its body
    // suspends.
    if (r.coroutine && r.owner == &owner && !r.running) finish(i);
  }
}

void Scheduler::suspend(std::uint32_t index, detail::WaitKind kind, float seconds) {
  Record& r = records_[index];
  r.wait = kind;
  r.waitFrame = frame_;
  switch (kind) {
    case detail::WaitKind::GameSeconds: r.until = gameNow_ + seconds; break;
    case detail::WaitKind::RealSeconds: r.until = realNow_ + seconds; break;
    default: r.until = 0.0; break;
  }
  WaitEntry entry{index, r.generation};
  if (kind == detail::WaitKind::EndOfFrame) {
    endOfFrameWaits_.push_back(entry);
  } else {
    frameWaits_.push_back(entry);
  }
}

// No list entry is needed: finish() finds the waiter by its awaited handle, whether the other
// routine ran to its end or was stopped.
void Scheduler::suspendOnRoutine(std::uint32_t index, RoutineHandle awaited) {
  Record& r = records_[index];
  r.wait = detail::WaitKind::Routine;
  r.waitFrame = frame_;
  r.awaited = awaited;
}

// Entries are not removed when a routine ends or is stopped, so the lists can hold stale ones; the
// generation rejects them even if the record has a new routine. A kind other than EndOfFrame
// stands for all three waits kept in frameWaits_.
bool Scheduler::isWaitValid(const WaitEntry& entry, detail::WaitKind kind) const {
  const Record& r = records_[entry.record];
  if (!r.coroutine || r.generation != entry.generation || r.stopRequested) return false;
  if (kind == detail::WaitKind::EndOfFrame) return r.wait == detail::WaitKind::EndOfFrame;
  return r.wait == detail::WaitKind::NextFrame || r.wait == detail::WaitKind::GameSeconds ||
         r.wait == detail::WaitKind::RealSeconds;
}

bool Scheduler::isDue(const Record& r) const {
  // Even a wait of zero seconds lasts until the next frame: made in frame 10, it is due in frame
  // 11 at the earliest.
  if (frame_ <= r.waitFrame) return false;
  switch (r.wait) {
    case detail::WaitKind::NextFrame: return true;
    // With until at 2.0, a clock of 1.9999995 already counts as due.
    case detail::WaitKind::GameSeconds: return gameNow_ + kTimeTolerance >= r.until;
    case detail::WaitKind::RealSeconds: return realNow_ + kTimeTolerance >= r.until;
    default: return false;
  }
}

void Scheduler::resumeFrameWaits() {
  // Waits registered while this step runs land in frameWaits_ and are seen next frame.
  frameWaitsScratch_.clear();
  std::swap(frameWaits_, frameWaitsScratch_);
  for (std::size_t i = 0; i < frameWaitsScratch_.size(); ++i) {
    WaitEntry entry = frameWaitsScratch_[i];
    if (!isWaitValid(entry, detail::WaitKind::NextFrame)) continue;
    if (isDue(records_[entry.record])) {
      resume(entry.record);
    } else {
      frameWaits_.push_back(entry);
    }
  }
  frameWaitsScratch_.clear();
}

void Scheduler::resumeEndOfFrameWaits() {
  endOfFrameScratch_.clear();
  // A routine that waits for the end of the frame again lands in the emptied list, so it is
  // resumed once per step instead of looping here. There is no isDue() test, so a wait made
  // earlier in the same frame is resumed too.
  std::swap(endOfFrameWaits_, endOfFrameScratch_);
  for (std::size_t i = 0; i < endOfFrameScratch_.size(); ++i) {
    WaitEntry entry = endOfFrameScratch_[i];
    if (isWaitValid(entry, detail::WaitKind::EndOfFrame)) resume(entry.record);
  }
  endOfFrameScratch_.clear();
}

// ---- Scheduler: delayed calls -----------------------------------------------------------------

void Scheduler::invoke(Component& owner, const DelayedCallTarget& target, float delaySeconds) {
  world_.noteFull(Capacity::DelayedCalls, calls_.size(), world_.limits().delayedCalls);
  // The owner is kept twice: the handle tells whether it still exists when the call is due, and
  // the plain pointer is the key that isInvoking() and cancelInvoke() compare.
  calls_.push_back(Call{Handle<Component>(owner), &owner, gameNow_ + delaySeconds, nextCallSequence_++,
                        frame_, target, false});
}

bool Scheduler::isInvoking(const Component& owner, const DelayedCallTarget* target) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.ownerKey == &owner && (!target || c.target.sameMethod(*target));
  });
}

void Scheduler::cancelInvoke(const Component& owner, const DelayedCallTarget* target) {
  for (Call& c : calls_) {
    if (!c.cancelled && c.ownerKey == &owner && (!target || c.target.sameMethod(*target))) {
      // Only marked, since runDueCalls() may be going through indexes into this table, which
      // erasing would shift.
      c.cancelled = true;
      callsNeedCompaction_ = true;
    }
  }
}

std::size_t Scheduler::pendingCallCount() const {
  return static_cast<std::size_t>(
      std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

void Scheduler::pendingCalls(std::vector<PendingCall>& out) const {
  out.clear();
  for (const Call& c : calls_) {
    if (!c.cancelled) out.push_back({c.ownerKey, c.target.name, c.due});
  }
  // The table is in order of scheduling and the sort is stable, so calls due at the same time are
  // listed in the order they would run.
  std::stable_sort(out.begin(), out.end(),
                   [](const PendingCall& a, const PendingCall& b) { return a.due < b.due; });
}

void Scheduler::runDueCalls() {
  dueScratch_.clear();
  for (std::uint32_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    // A call made in this frame waits for a later one, so a method that schedules itself again
    // with no delay runs once per frame.
    if (!c.cancelled && c.frame < frame_ && gameNow_ + kTimeTolerance >= c.due) dueScratch_.push_back(i);
  }
  if (dueScratch_.empty()) {
    if (callsNeedCompaction_) compactCalls();
    return;
  }
  // Calls that fall due in the same frame run by due time, 1.2 before 1.5, and those with equal
  // times in the order they were scheduled.
  std::sort(dueScratch_.begin(), dueScratch_.end(), [&](std::uint32_t a, std::uint32_t b) {
    const Call& ca = calls_[a];
    const Call& cb = calls_[b];
    return ca.due != cb.due ? ca.due < cb.due : ca.sequence < cb.sequence;
  });
  for (std::uint32_t index : dueScratch_) {
    if (calls_[index].cancelled) continue;  // cancelled by an earlier call in this step
    // Marked before it runs, so that inside the method isInvoking() no longer counts this call,
    // only ones still to come.
    calls_[index].cancelled = true;
    callsNeedCompaction_ = true;
    // Copy out: the call may schedule more calls and grow the table.
    Handle<Component> owner = calls_[index].owner;
    DelayedCallTarget target = calls_[index].target;
    // If the owner is gone the call is dropped, and its entry is erased with the others.
    if (Component* c = owner.get()) target.thunk(*c, target);
  }
  // Erasing waits until the loop has used its last index.
  compactCalls();
}

void Scheduler::compactCalls() {
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
  callsNeedCompaction_ = false;
}

void Scheduler::forget(const Component& owner) {
  // Routines go first: ending them can resume others that schedule calls on this owner, and the
  // next line cancels those as well.
  stopAll(owner);
  cancelInvoke(owner, nullptr);
}

}  // namespace engine
