#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace engine {

// Where a frame's time goes, measured on demand for benchmarks and tools. A section marked with a
// ProbeScope adds its calls, its items (rays' hits, resumed routines) and, for the outermost scope
// of a section, its wall time, while probing is on. Off (the default), a scope costs one branch.
// Sections may nest inside each other (a routine that casts a ray): each counts its own time.
// Each world has its own (World::probes()), so one game's measures hold only its own work; main
// thread only, like everything it measures.
enum class ProbeSection : std::uint8_t {
  Navigation,     // the crowd step and the agents' moves
  PhysicsQuery,   // ray, line and sphere casts; items: hits
  RosterQuery,    // the creature roster's searches for targets
  RoutineResume,  // resuming timed routines, their bodies included; items: resumes
  Count
};

struct ProbeTotals {
  std::uint64_t calls = 0;
  std::uint64_t items = 0;
  double seconds = 0.0;
};

class Probes {
 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  const ProbeTotals& totals(ProbeSection section) const { return totals_[index(section)]; }
  void reset() { totals_ = {}; }

 private:
  friend class ProbeScope;
  static constexpr std::size_t index(ProbeSection s) { return static_cast<std::size_t>(s); }
  bool enabled_ = false;
  std::array<ProbeTotals, static_cast<std::size_t>(ProbeSection::Count)> totals_{};
  std::array<int, static_cast<std::size_t>(ProbeSection::Count)> depth_{};
};

class ProbeScope {
 public:
  ProbeScope(Probes& probes, ProbeSection section)
      : probes_(probes), section_(section), on_(probes.enabled_) {
    if (!on_) return;
    ++probes_.totals_[Probes::index(section_)].calls;
    if (probes_.depth_[Probes::index(section_)]++ == 0) start_ = std::chrono::steady_clock::now();
  }
  ~ProbeScope() {
    if (!on_) return;
    if (--probes_.depth_[Probes::index(section_)] == 0) {
      std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start_;
      probes_.totals_[Probes::index(section_)].seconds += spent.count();
    }
  }
  ProbeScope(const ProbeScope&) = delete;
  ProbeScope& operator=(const ProbeScope&) = delete;

  void addItems(std::uint64_t n) {
    if (on_) probes_.totals_[Probes::index(section_)].items += n;
  }

 private:
  Probes& probes_;
  ProbeSection section_;
  bool on_;
  std::chrono::steady_clock::time_point start_{};
};

}  // namespace engine
