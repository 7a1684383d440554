#include "tests/reliability/AdSequence.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

#include "ads/ZarnelAdmob.h"
#include "adsdk/AdSdks.h"
#include "adsdk/SimulatedAdmob.h"
#include "adsdk/SimulatedVexaAds.h"
#include "app/AdCommands.h"
#include "app/EventStream.h"
#include "app/GameCommands.h"
#include "app/HeadlessRunner.h"
#include "app/WidgetState.h"
#include "content/Scenes.h"
#include "core/Log.h"
#include "core/World.h"
#include "feedback/BubbleInfoUGUI.h"
#include "game/GameManager.h"
#include "game/GuiManager.h"
#include "os/UtcClock.h"
#include "prefs/PrefsStore.h"

namespace hunt::reliability {

namespace {
using Json = nlohmann::ordered_json;

constexpr double kFrameSeconds = 0.1;
constexpr const char* kCoins = "coins";
constexpr int kDefaultCoins = 50;

std::string format(const char* fmt, auto... args) {
  char text[256];
  std::snprintf(text, sizeof text, fmt, args...);
  return text;
}

// What the game asked of the mediator and what came of it; shared with the watching mediator.
struct Ledger {
  struct Interstitial {
    double dueAt = 0.0;  // real clock: the request's time plus its delay
    int runs = 0;
    bool superseded = false;
  };
  struct Rewarded {
    int calls = 0;
    double startedAt = -1.0;  // real clock when its video started; below 0 while none did
  };
  engine::World* world = nullptr;
  std::vector<Interstitial> interstitials;  // requests that carry an action
  std::vector<Rewarded> rewarded;
  int rewardedRequests = 0;
  int interstitialRequests = 0;
  int paidCallbacks = 0;
  long long paidCoins = 0;
  // Real clock since when a network has had a full-screen ad on screen without a break; below 0
  // while none is up.
  double adUpSince = -1.0;
  std::vector<std::string> failures;

  int coins() const { return engine::prefs(*world).getInt(kCoins, kDefaultCoins); }
  // No screen waits any more on the actions handed over so far.
  void endWaits() {
    for (Interstitial& earlier : interstitials) {
      if (earlier.runs == 0) earlier.superseded = true;
    }
  }
  void fail(std::string what) {
    if (failures.size() < 20) failures.push_back(std::move(what));
  }
};

Ledger* g_ledger = nullptr;

// Forwards every request of the game to the mediator's own behaviour, wrapping what comes back.
class WatchingMediator final : public ZarnelAdmob {
 public:
  void ShowInterstitial(float time, CallbackFunc action, bool bForce) override {
    Ledger& l = *g_ledger;
    ++l.interstitialRequests;
    // A later request takes over the pending action (or clears it), so no screen waits on the
    // earlier one any more; the game stops asking while a screen waits.
    l.endWaits();
    if (!action) return ZarnelAdmob::ShowInterstitial(time, nullptr, bForce);
    const std::size_t id = l.interstitials.size();
    l.interstitials.push_back({world().realSeconds() + time, 0, false});
    ZarnelAdmob::ShowInterstitial(
        time,
        [id, inner = std::move(action)] {
          Ledger& l = *g_ledger;
          if (++l.interstitials[id].runs == 1) inner();
        },
        bForce);
  }

  bool ShowRewardVideoIfReady(OnCloseAdCallback closeCallback) override {
    Ledger& l = *g_ledger;
    ++l.rewardedRequests;
    const std::size_t id = l.rewarded.size();
    l.rewarded.push_back({});
    const double askedAt = world().realSeconds();
    const bool started =
        ZarnelAdmob::ShowRewardVideoIfReady([id, inner = std::move(closeCallback)](bool bSuccess) {
          Ledger& l = *g_ledger;
          const int call = ++l.rewarded[id].calls;
          const int before = l.coins();
          if (inner) inner(bSuccess);
          const int paid = l.coins() - before;
          if (paid != 0 && (call > 1 || !bSuccess)) {
            l.fail(format("rewarded request %zu paid %d coins on call %d with bSuccess %d", id, paid, call,
                          bSuccess ? 1 : 0));
          }
          if (paid < 0) l.fail(format("rewarded request %zu took %d coins", id, -paid));
          if (call == 1 && bSuccess) {
            ++l.paidCallbacks;
            l.paidCoins += paid;
          }
        });
    if (started) l.rewarded[id].startedAt = askedAt;
    return started;
  }

 protected:
  // Watches the networks' screens every frame, so that one ad after another is not taken for one.
  void onUpdate() override {
    ZarnelAdmob::onUpdate();
    Ledger& l = *g_ledger;
    if (!fullScreenAdUp()) {
      l.adUpSince = -1.0;
    } else if (l.adUpSince < 0.0) {
      l.adUpSince = world().realSeconds();
    }
  }

 private:
  bool fullScreenAdUp() const {
    engine::AdSdks* sdks = engine::AdSdks::find(world());
    if (!sdks) return false;
    using State = engine::SimulatedAdmob::AdState;
    if (const engine::SimulatedAdmob* admob = sdks->simulatedAdmob()) {
      const engine::SimulatedAdmob::Description d = admob->describe();
      if (d.interstitialState == State::Showing || d.rewardedState == State::Showing) return true;
    }
    if (const engine::SimulatedVexaAds* vexa = sdks->simulatedVexa()) {
      for (auto p : vexa->describe().placements) {
        if (p == engine::SimulatedVexaAds::PlacementState::Showing) return true;
      }
    }
    return false;
  }
};

// The networks' own account of which rewarded shows reached the game with their reward: the
// simulated SDKs write every show and delivery to the log.
struct EarnedShows {
  int admobShows = 0;
  int admobEarned = 0;
  bool admobCurrentEarned = false;
  int vexaShows = 0;
  int vexaEarned = 0;
  bool vexaCurrentEarned = false;

  void read(std::string_view line) {
    if (!line.starts_with("ads: ")) return;
    line.remove_prefix(5);
    if (line.starts_with("admob rewarded video shown")) {
      ++admobShows;
      admobCurrentEarned = false;
    } else if (line == "admob rewarded 0 rewarded" && !admobCurrentEarned) {
      admobCurrentEarned = true;
      ++admobEarned;
    } else if (line.starts_with("vexa show rewardedVideo: ")) {
      ++vexaShows;
      vexaCurrentEarned = false;
    } else if (line == "vexa rewardedVideo finished: Finished" && !vexaCurrentEarned) {
      vexaCurrentEarned = true;
      ++vexaEarned;
    }
  }
  int earned() const { return admobEarned + vexaEarned; }
};

// A seeded walk; every draw comes from here so one seed is one sequence.
class Walk {
 public:
  explicit Walk(std::uint64_t seed) : rng_(seed) {}
  int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  template <class T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }
  double seconds(double most) { return static_cast<double>(below(1000)) / 1000.0 * most; }

 private:
  std::mt19937_64 rng_;
};

// One world of the whole game, as the executable runs it, with the watching mediator in place first.
class Session {
 public:
  Session(Ledger& ledger, EarnedShows& earned)
      : world_(std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(kFrameSeconds))) {
    engine::utcClock(*world_).setFixed(std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} +
                                       std::chrono::hours{10});
    ledger.world = world_.get();
    logScope_.emplace(engine::log(*world_));  // the walk's presses between frames are the game's
    sink_ = engine::log(*world_).addSink([&earned](const engine::LogLine& line) { earned.read(line.text); });
    std::string problem;
    events_.open("/dev/null", problem);
    events_.attach(*world_);
    runner_.emplace(*world_, events_, std::nullopt);
    engine::AdSdks::installSimulated(*world_);
    content::registerScenes(*world_);
    // A scene loaded by other means than a waiting screen's action takes that screen away.
    world_->setSceneLoadedListener([&ledger](int) { ledger.endWaits(); });
    // Claims the mediator's slot before scene 0 makes the game's own, which then leaves.
    world_->createObject("Ads").addComponent<WatchingMediator>();
    runner_->step();
    world_->loadScene(0);
    runner_->step();
  }
  ~Session() {
    engine::log(*world_).removeSink(sink_);
    logScope_.reset();
    world_.reset();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  engine::World& world() { return *world_; }
  void wait(double seconds) { runner_->runFor(seconds); }
  bool ads(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < line.size();) {
      std::size_t end = line.find(' ', i);
      if (end == std::string_view::npos) end = line.size();
      if (end > i) words.push_back(line.substr(i, end - i));
      i = end + 1;
    }
    std::string problem;
    return app::applyAdsCommand(*world_, words, problem);
  }
  void setUtcOffsetSeconds(double seconds) { app::setUtcOffset(*world_, seconds); }

 private:
  std::unique_ptr<engine::World> world_;
  app::EventStream events_;
  std::optional<app::HeadlessRunner> runner_;
  engine::Log::SinkId sink_ = 0;
  std::optional<engine::LogScope> logScope_;
};

// Buttons a walk never presses: leaving the game ends the sequence early.
bool pressable(std::string_view name) { return name != "exit"; }

std::string adFault(Walk& walk, const AdSequenceOptions& options) {
  static const char* const kAdmobAds[] = {"banner", "interstitial", "rewarded"};
  static const char* const kAdmobEvents[] = {"loaded",   "failed", "opening", "started",
                                             "rewarded", "closed", "left"};
  static const char* const kVexaEvents[] = {"ready", "error", "start", "finish"};
  static const char* const kVexaResults[] = {"finished", "skipped", "failed"};
  switch (walk.below(16)) {
    case 0:
      return format("ads admob fault repeat %s %s %d", walk.pick(kAdmobAds), walk.pick(kAdmobEvents),
                    1 + walk.below(3));
    case 1: return format("ads vexa fault repeat %s %d", walk.pick(kVexaEvents), 1 + walk.below(3));
    case 2:
    case 3: {
      // Holding or losing an ad's end leaves a screen waiting on it.
      const char* ad = walk.pick(kAdmobAds);
      const char* event = walk.pick(kAdmobEvents);
      const bool end = std::string_view(event) == "closed" || std::string_view(event) == "left";
      if (end && !options.lostEnds) event = "loaded";
      return format("ads admob fault %s %s %s", walk.chance(50) ? "hold" : "drop", ad, event);
    }
    case 4: {
      const char* event = walk.pick(kVexaEvents);
      if (std::string_view(event) == "finish" && !options.lostEnds) event = "ready";
      return format("ads vexa fault %s %s", walk.chance(50) ? "hold" : "drop", event);
    }
    case 5:
      return format("ads %s fault fail-loads %d", walk.chance(50) ? "admob" : "vexa", 1 + walk.below(12));
    case 6:
      return format("ads %s fill %s", walk.chance(50) ? "admob" : "vexa", walk.chance(60) ? "on" : "off");
    case 7: return format("ads reward %s", walk.chance(60) ? "earn" : "close-early");
    case 8: return format("ads vexa result %s", walk.pick(kVexaResults));
    case 9: return format("ads %s load-seconds %d", walk.chance(50) ? "admob" : "vexa", walk.below(40));
    case 10: return format("ads admob interstitial-seconds %d", walk.below(20));
    case 11: return format("ads admob rewarded-seconds %d", walk.below(30));
    case 12: return format("ads vexa show-seconds %d", walk.below(30));
    case 13:
      if (options.lostEnds)
        return format("ads %s fault never-answer %s", walk.chance(50) ? "admob" : "vexa",
                      walk.chance(50) ? "on" : "off");
      return "ads admob fault leave";
    case 14: return format("ads %s fault clear", walk.chance(50) ? "admob" : "vexa");
    default: return "ads admob fault leave";
  }
}

// Checks the rules that must hold at any moment; `settled` adds the waiting screens' bound.
void check(Ledger& ledger, const EarnedShows& earned, double now, const AdSequenceOptions& options,
           bool settled) {
  if (ledger.paidCallbacks > earned.earned()) {
    ledger.fail(format("%d rewarded callbacks said earned but only %d shows reached the game with a reward",
                       ledger.paidCallbacks, earned.earned()));
  }
  for (std::size_t i = 0; i < ledger.interstitials.size(); ++i) {
    const Ledger::Interstitial& r = ledger.interstitials[i];
    if (r.runs > 1) ledger.fail(format("interstitial action %zu was handed back %d times", i, r.runs));
    if (settled && r.runs == 0 && !r.superseded && now > r.dueAt + options.watchdogSeconds) {
      ledger.fail(format("interstitial action %zu still waits %.1f s after its time", i, now - r.dueAt));
    }
  }
  if (ledger.adUpSince >= 0.0 && now > ledger.adUpSince + options.watchdogSeconds) {
    ledger.fail(format("a full-screen ad has been on screen for %.1f s", now - ledger.adUpSince));
  }
  for (std::size_t i = 0; i < ledger.rewarded.size(); ++i) {
    const Ledger::Rewarded& r = ledger.rewarded[i];
    if (settled && r.startedAt >= 0.0 && r.calls == 0 && now > r.startedAt + options.watchdogSeconds) {
      ledger.fail(format("rewarded request %zu still unanswered %.1f s after its video started", i,
                         now - r.startedAt));
    }
  }
}
}  // namespace

AdSequenceResult runAdSequence(std::uint64_t seed, const AdSequenceOptions& options) {
  AdSequenceResult result;
  result.seed = seed;
  Ledger ledger;
  EarnedShows earned;
  g_ledger = &ledger;
  {
    Session s(ledger, earned);
    Walk walk(seed);
    double utcOffset = 0.0;
    s.wait(2.5);  // the loading scene hands over to the menu
    for (int step = 0; step < options.steps && !s.world().quitRequested(); ++step) {
      std::string line;
      const int roll = walk.below(100);
      if (roll < 35) {
        Json buttons = app::describeWidgets(s.world())["buttons"];
        std::vector<std::string> names;
        for (const auto& b : buttons) {
          if (b["pressable"] == true && pressable(b["name"].get<std::string>())) names.push_back(b["name"]);
        }
        if (!names.empty()) {
          line = "press " + names[static_cast<std::size_t>(walk.below(static_cast<int>(names.size())))];
          std::string problem;
          app::pressButton(s.world(), line.substr(6), 0, problem);
        }
      } else if (roll < 45) {
        const int n = 1 + walk.below(12);
        line = format("kill %d", n);
        std::string problem;
        app::killCreatures(s.world(), n, problem);
      } else if (roll < 47) {
        line = "hurt 100000";
        std::string problem;
        app::hurtPlayer(s.world(), 100000.0f, problem);
      } else if (roll < 52) {
        const int level = 1 + walk.below(30);
        line = format("play %d", level);
        app::playLevel(s.world(), level);
      } else if (roll < 55) {
        utcOffset += walk.chance(80) ? 301.0 : -86400.0;
        line = format("time utc-offset %.0f", utcOffset);
        s.setUtcOffsetSeconds(utcOffset);
      } else if (roll < 75) {
        line = adFault(walk, options);
        s.ads(std::string_view(line).substr(4));
      } else {
        const double seconds = walk.chance(70) ? walk.seconds(3.0) : walk.seconds(40.0);
        line = format("wait %.3f", seconds);
        s.wait(seconds);
      }
      if (!line.empty()) result.script.push_back(line);
      ++result.steps;
      check(ledger, earned, s.world().realSeconds(), options, false);
    }
    // The networks recover and time passes: every screen must have its answer by now.
    for (const char* line : {"admob fault clear", "vexa fault clear", "admob fill on", "vexa fill on"})
      s.ads(line);
    result.script.push_back("ads admob|vexa fault clear; fill on; wait");
    s.wait(options.watchdogSeconds + 60.0);
    check(ledger, earned, s.world().realSeconds(), options, true);
  }
  g_ledger = nullptr;
  result.interstitialRequests = ledger.interstitialRequests;
  result.interstitialActions = static_cast<int>(ledger.interstitials.size());
  result.rewardedRequests = ledger.rewardedRequests;
  result.earnedShows = earned.earned();
  result.paidCallbacks = ledger.paidCallbacks;
  result.paidCoins = ledger.paidCoins;
  result.failures = std::move(ledger.failures);
  return result;
}

}  // namespace hunt::reliability
