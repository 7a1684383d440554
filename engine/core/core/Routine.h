#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class RoutinePool;
class Scheduler;
class World;

// Identifies a started routine; stays valid to compare and query after the routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool empty() const { return index_ == kNone; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

 private:
  friend class Scheduler;
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  RoutineHandle(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
  std::uint32_t index_ = kNone;
  std::uint32_t generation_ = 0;
};

// What a routine can wait for: co_await one of these, a freshly made Routine (it starts at once
// on the same owner and the caller resumes when it ends) or the RoutineHandle of a started one.
struct WaitSeconds {
  float seconds;  // game seconds; stands still at time scale 0
};
struct WaitRealSeconds {
  float seconds;  // real seconds; ignores the time scale
};
struct NextFrame {};
struct EndOfFrame {};

inline WaitSeconds waitSeconds(float seconds) { return {seconds}; }
inline WaitRealSeconds waitRealSeconds(float seconds) { return {seconds}; }
inline NextFrame nextFrame() { return {}; }
inline EndOfFrame endOfFrame() { return {}; }

namespace detail {
RoutinePool& routinePoolOf(const Component& component);
RoutinePool& routinePoolOf(World& world);
void* allocateRoutineFrame(RoutinePool* pool, std::size_t size);
void freeRoutineFrame(void* frame) noexcept;

// The world of a coroutine, from its first argument that is a component (a member routine's own
// object comes first) or a world; null when none is.
inline RoutinePool* routinePoolFrom() { return nullptr; }
template <class A, class... Rest>
RoutinePool* routinePoolFrom(A& first, Rest&... rest) {
  using Plain = std::remove_cv_t<A>;
  if constexpr (std::is_same_v<Plain, World>) {
    return &routinePoolOf(first);
  } else if constexpr (std::is_class_v<Plain> && std::is_base_of_v<Component, Plain>) {
    return &routinePoolOf(static_cast<const Component&>(first));
  } else {
    return routinePoolFrom(rest...);
  }
}

enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Routine };
}  // namespace detail

// The return type of a timed routine (a C++20 coroutine). Created suspended; a component starts
// it, after which the scheduler owns the coroutine frame.
class Routine {
 public:
  struct promise_type;
  using CoroutineHandle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

 private:
  friend class Scheduler;
  explicit Routine(CoroutineHandle handle) : handle_(handle) {}
  CoroutineHandle release() { return std::exchange(handle_, {}); }
  CoroutineHandle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoroutineHandle waiting) const;
  void await_resume() const noexcept {}
};

struct RoutineAwaiter {
  RoutineHandle awaited;
  bool alreadyEnded;
  bool await_ready() const noexcept { return alreadyEnded; }
  void await_suspend(Routine::CoroutineHandle waiting) const;
  void await_resume() const noexcept {}
};
}  // namespace detail

struct Routine::promise_type {
  Scheduler* scheduler = nullptr;
  std::uint32_t record = 0;

  Routine get_return_object() { return Routine(CoroutineHandle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  // Suspends at the end so that the scheduler, not the coroutine, destroys the frame.
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  [[noreturn]] void unhandled_exception() noexcept;

  // Frames come from the recycled pool of the routine's world (found from the coroutine's
  // arguments) so that starting routines in steady play does not allocate.
  template <class... Args>
  static void* operator new(std::size_t size, Args&... args) {
    return detail::allocateRoutineFrame(detail::routinePoolFrom(args...), size);
  }
  static void* operator new(std::size_t size) { return detail::allocateRoutineFrame(nullptr, size); }
  static void operator delete(void* frame) noexcept { detail::freeRoutineFrame(frame); }

  detail::WaitAwaiter await_transform(WaitSeconds wait) {
    return {detail::WaitKind::GameSeconds, wait.seconds};
  }
  detail::WaitAwaiter await_transform(WaitRealSeconds wait) {
    return {detail::WaitKind::RealSeconds, wait.seconds};
  }
  detail::WaitAwaiter await_transform(NextFrame) { return {detail::WaitKind::NextFrame, 0.0f}; }
  detail::WaitAwaiter await_transform(EndOfFrame) { return {detail::WaitKind::EndOfFrame, 0.0f}; }
  detail::RoutineAwaiter await_transform(Routine&& nested);
  detail::RoutineAwaiter await_transform(RoutineHandle started);
};

}  // namespace engine
