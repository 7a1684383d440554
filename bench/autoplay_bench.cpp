// The 30-level autoplay as `hunt --autoplay --headless --seed 1` runs it, the game binary itself
// started five times one after another, each with a fresh data folder: its speed (simulated over
// wall time, as the game reports it, and also from exec to exit), microseconds of wall time per
// simulated frame, the game process's own peak resident set (wait4) and CPU time, and the growth
// of its resident set from the end of level 1 to the end of the last level. Figures are the median
// of the runs with min and max, and the machine's load; every run must end with the same hash.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/GameProcess.h"
#include "bench/SideBySide.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;  // the game's default manual clock

void BM_Autoplay(benchmark::State& state) {
  const int runs = static_cast<int>(state.range(1));
  std::vector<double> ratio, execRatio, usPerFrame, peakKb, cpu, growthKb, simulated;
  std::string hash;
  int won = 0;
  for (auto _ : state) {
    for (int run = 0; run < runs; ++run) {
      const std::filesystem::path dir =
          std::filesystem::temp_directory_path() /
          ("hunt-autoplay-bench-" + std::to_string(::getpid()) + "-" + std::to_string(run));
      std::filesystem::remove_all(dir);
      std::filesystem::create_directories(dir);
      const std::string events = (dir / "events.jsonl").string();
      const bench::Clock::time_point start = bench::Clock::now();
      bench::GameProcess game({"--autoplay", "--headless", "--seed", "1", "--until-level",
                               std::to_string(state.range(0)), "--data-dir", (dir / "data").string(),
                               "--events", events});
      while (game.readLine()) {
      }
      const bench::Ended ended = game.finish();
      const double wall = bench::secondsSince(start);

      nlohmann::json summary;
      double firstResident = 0.0, lastResident = 0.0;
      std::ifstream in(events);
      for (std::string line; std::getline(in, line);) {
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_object() || !event.contains("event")) continue;
        if (event["event"] == "resident") {
          const double kb = event["residentKb"].get<double>();
          if (firstResident == 0.0) firstResident = kb;
          lastResident = kb;
        } else if (event["event"] == "summary") {
          summary = event;
        }
      }
      std::filesystem::remove_all(dir);
      if (!ended.exitedCleanly() || !summary.is_object()) {
        return state.SkipWithError("the autoplay run did not finish with a summary");
      }
      const std::string runHash = summary["hash"].get<std::string>();
      if (!hash.empty() && runHash != hash)
        return bench::disagree(
            state, "run " + std::to_string(run) + " ended with hash " + runHash + " against " + hash);
      hash = runHash;
      won = summary["levelsWon"].get<int>();
      const double sim = summary["simulatedSeconds"].get<double>();
      simulated.push_back(sim);
      ratio.push_back(summary["speedRatio"].get<double>());
      execRatio.push_back(sim / wall);
      usPerFrame.push_back(summary["realSeconds"].get<double>() / (sim / kFrameSeconds) * 1e6);
      peakKb.push_back(static_cast<double>(ended.peakResidentKb));
      cpu.push_back(ended.cpuSeconds);
      growthKb.push_back(lastResident - firstResident);
    }
    state.SetIterationTime(bench::spreadOf(ratio).median > 0.0
                               ? bench::spreadOf(simulated).median / bench::spreadOf(ratio).median
                               : 0.0);
  }
  state.counters["levels_won"] = won;
  state.counters["sim_seconds"] = bench::spreadOf(simulated).median;
  bench::report(state, "speed_ratio", bench::spreadOf(ratio));
  bench::report(state, "exec_ratio", bench::spreadOf(execRatio));
  bench::report(state, "us_per_frame", bench::spreadOf(usPerFrame));
  bench::report(state, "cpu_s", bench::spreadOf(cpu));
  bench::report(state, "peak_rss_kb", bench::spreadOf(peakKb));
  bench::report(state, "rss_growth_kb", bench::spreadOf(growthKb));
  bench::reportLoad(state);
  state.SetLabel("hash " + hash);
}
BENCHMARK(BM_Autoplay)
    ->ArgNames({"levels", "runs"})
    ->Args({30, 5})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

HUNT_BENCHMARK_MAIN();
