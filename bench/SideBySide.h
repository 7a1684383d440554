#pragma once

// What every benchmark here shares to give honest figures: the machine's load beside each figure,
// several runs reported as median with min and max, our side and the bare library timed in turn
// (A B A B) on one core, and a loud failure when the two sides disagree.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The load averages over 1, 5 and 15 minutes (/proc/loadavg).
struct Load {
  double one = 0.0, five = 0.0, fifteen = 0.0;
};

inline Load machineLoad() {
  Load load;
  std::ifstream in("/proc/loadavg");
  in >> load.one >> load.five >> load.fifteen;
  return load;
}

// The counters load1 and load5 as they stand at the end of the run.
inline void reportLoad(benchmark::State& state) {
  const Load load = machineLoad();
  state.counters["load1"] = load.one;
  state.counters["load5"] = load.five;
}

// Keeps the calling thread on the core it runs on now, so that both sides of a comparison share
// one core and its caches, and a migration does not land in one side's time. Returns the core.
inline int pinToOneCore() {
  const int core = sched_getcpu();
  if (core < 0) return -1;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(core, &set);
  return sched_setaffinity(0, sizeof set, &set) == 0 ? core : -1;
}

inline double mean(const std::vector<double>& v) {
  double sum = 0.0;
  for (double x : v) sum += x;
  return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

// The value at fraction q of the sorted samples (0.5: median, 0.99: p99).
inline double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())));
  return v[i];
}

struct Spread {
  double median = 0.0, min = 0.0, max = 0.0;
};

inline Spread spreadOf(const std::vector<double>& v) {
  if (v.empty()) return {};
  return {percentile(v, 0.5), *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
}

// Counters `name`, `name_min` and `name_max`, each times `scale`.
inline void report(benchmark::State& state, const std::string& name, Spread s, double scale = 1.0) {
  state.counters[name] = s.median * scale;
  state.counters[name + "_min"] = s.min * scale;
  state.counters[name + "_max"] = s.max * scale;
}

// Our side and the bare side in turn, A B A B: `rounds` rounds of `calls` calls each. Each side's
// seconds per call, one entry a round.
struct Rounds {
  std::vector<double> ours, bare;
  // Ours over bare, round by round.
  std::vector<double> ratios() const {
    std::vector<double> r;
    for (std::size_t i = 0; i < ours.size() && i < bare.size(); ++i)
      r.push_back(bare[i] > 0.0 ? ours[i] / bare[i] : 0.0);
    return r;
  }
};

template <class Ours, class Bare>
Rounds interleave(int rounds, int calls, Ours&& ours, Bare&& bare) {
  Rounds out;
  for (int r = 0; r < rounds; ++r) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < calls; ++i) ours();
    out.ours.push_back(secondsSince(start) / calls);
    start = Clock::now();
    for (int i = 0; i < calls; ++i) bare();
    out.bare.push_back(secondsSince(start) / calls);
  }
  return out;
}

// Counters ours_ns, bare_ns and ratio (median of the rounds, with min and max), and the load.
inline void reportRounds(benchmark::State& state, const Rounds& rounds, const std::string& unit = "ns",
                         double scale = 1e9) {
  report(state, "ours_" + unit, spreadOf(rounds.ours), scale);
  report(state, "bare_" + unit, spreadOf(rounds.bare), scale);
  report(state, "ratio", spreadOf(rounds.ratios()));
  reportLoad(state);
}

// How many benchmarks of this program found their two sides disagreeing.
inline int& disagreements() {
  static int count = 0;
  return count;
}

// A benchmark whose sides disagree fails loudly: a line on stderr, the benchmark marked as an
// error, and the program's exit status (HUNT_BENCHMARK_MAIN) non-zero.
inline void disagree(benchmark::State& state, const std::string& why) {
  std::fprintf(stderr, "SIDES DISAGREE: %s\n", why.c_str());
  ++disagreements();
  state.SkipWithError(why.c_str());
}

inline double minOf(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}
inline double maxOf(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

// Five runs of a benchmark reported as mean, median, min and max (with ->Apply(bench::fiveRuns)).
inline void fiveRuns(benchmark::internal::Benchmark* b) {
  b->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", minOf)
      ->ComputeStatistics("max", maxOf);
}

}  // namespace bench

#define HUNT_BENCHMARK_MAIN()                                         \
  int main(int argc, char** argv) {                                   \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return bench::disagreements() == 0 ? 0 : 1;                       \
  }                                                                   \
  int main(int, char**)
