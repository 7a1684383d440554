// The 30-level autoplay headless, once, as `hunt --autoplay --seed 1` runs it: wall time, simulated
// time and their ratio, the peak resident set, and the growth of the resident set from the end of
// level 1 to the end of the last level. Its event stream goes to a temporary file that is read
// back for the figures.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "app/HeadlessApp.h"
#include "app/Options.h"

namespace {

void BM_Autoplay(benchmark::State& state) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("hunt-autoplay-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.seed = 1;
  options.untilLevel = static_cast<int>(state.range(0));
  options.dataDir = (dir / "data").string();
  options.eventsFile = (dir / "events.jsonl").string();
  int exitCode = 0;
  for (auto _ : state) exitCode = app::runHeadless(options);

  nlohmann::json summary;
  double firstResident = 0.0;
  double lastResident = 0.0;
  std::ifstream events(dir / "events.jsonl");
  for (std::string line; std::getline(events, line);) {
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object() || !event.contains("event")) continue;
    if (event["event"] == "resident") {
      double kb = event["residentKb"].get<double>();
      if (firstResident == 0.0) firstResident = kb;
      lastResident = kb;
    } else if (event["event"] == "summary") {
      summary = event;
    }
  }
  std::filesystem::remove_all(dir);
  if (exitCode != 0 || !summary.is_object()) {
    state.SkipWithError("the autoplay run did not finish with a summary");
    return;
  }
  state.counters["levels_won"] = summary["levelsWon"].get<double>();
  state.counters["levels_lost"] = summary["levelsLost"].get<double>();
  state.counters["sim_seconds"] = summary["simulatedSeconds"].get<double>();
  state.counters["speed_ratio"] = summary["speedRatio"].get<double>();
  state.counters["peak_rss_kb"] = summary["peakResidentKb"].get<double>();
  state.counters["rss_level1_kb"] = firstResident;
  state.counters["rss_growth_kb"] = lastResident - firstResident;
  state.SetLabel("hash " + summary["hash"].get<std::string>());
}
BENCHMARK(BM_Autoplay)->ArgName("levels")->Arg(30)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
