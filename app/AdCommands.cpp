/*
 * Turns the words of `ads ...` console commands into calls on the two simulated ad networks, and
 * gathers the mediator's and the networks' state into JSON. Nothing is kept here between calls:
 * each entry point looks the networks up again from the world. The two command functions refuse to
 * act unless both networks are present, while the description just leaves out one that is absent.
 * Setting commands are matched by word count and spelling, with fault commands passed to a parser
 * per network that also tries the faults both share. Arguments are parsed before a setter is
 * called, so a refused setting command changes nothing.
 */
#include "app/AdCommands.h"

#include <algorithm>
#include <cmath>

#include "ads/ZarnelAdmob.h"
#include "adsdk/AdSdks.h"
#include "adsdk/SimulatedAdmob.h"
#include "adsdk/SimulatedVexaAds.h"
#include "app/ConsoleNumbers.h"
#include "core/World.h"
#include "feedback/BubbleInfoUGUI.h"
#include "ui/Text.h"

namespace app {

namespace {
using Json = nlohmann::ordered_json;

// Used for all three load records, so they share one shape; the ordered JSON type keeps the keys
// in the order written.
Json describeRetry(const hunt::ZarnelAdmob::Retry& r) {
  return {{"error", r.error}, {"lastTime", r.lastTime}, {"failedCount", r.failedCount}};
}

// Only the exact words match. An empty result means neither word was given, so callers must test
// the optional itself before reading its value: a parsed "off" is a present false.
std::optional<bool> parseSwitch(std::string_view text) {
  if (text == "on") return true;
  if (text == "off") return false;
  return std::nullopt;
}

// Upper limit handed to readFloat for every duration command below, with 0.0 as the lower one.
constexpr double kMostAdSeconds = 3600.0;
constexpr int kMostRepeats = 100;
// This limit and kMostRepeats lie well inside int, so the casts from long long below cannot lose
// digits.
constexpr int kMostLoadFailures = 1000000;

// The faults both networks take: clear, never-answer and fail-loads. None when `f` names another.
std::optional<bool> applySharedFault(engine::SimulatedNetwork& network,
                                     const std::vector<std::string_view>& f) {
  // The word count is part of each match: `clear now` is not taken as clear and falls through to
  // the empty result, leaving the caller to refuse it.
  if (f.size() == 1 && f[0] == "clear") {
    network.clearFaults();
    return true;
  }
  if ((f.size() == 1 || f.size() == 2) && f[0] == "never-answer") {
    // A bare `never-answer` means on. With a second word that is neither on nor off, the result is
    // false rather than empty, because the fault was recognised and only its argument is bad.
    std::optional<bool> on = f.size() == 1 ? std::optional<bool>(true) : parseSwitch(f[1]);
    if (!on) return false;
    network.setNeverAnswer(*on);
    return true;
  }
  if (f.size() == 2 && f[0] == "fail-loads") {
    std::optional<long long> n = readWhole(f[1], 0, kMostLoadFailures);
    if (!n) return false;
    network.failNextLoads(static_cast<int>(*n));
    return true;
  }
  return std::nullopt;
}

// ads admob fault ...; `f` is the words after "fault".
bool applyAdmobFault(engine::SimulatedAdmob& admob, const std::vector<std::string_view>& f) {
  using Admob = engine::SimulatedAdmob;
  if (f.size() == 1 && f[0] == "leave") {
    admob.leaveApplicationThroughShownAd();
    return true;
  }
  // This tests whether a shared fault was recognised, not whether it succeeded. For `fail-loads x`
  // the optional holds false, and that refusal is returned at once instead of the words being
  // tried as an AdMob fault.
  if (std::optional<bool> shared = applySharedFault(admob, f)) return *shared;
  // The remaining faults all name an ad and an event, so this must come before f[1] and f[2] are
  // read.
  if (f.size() < 3) return false;
  std::optional<Admob::Ad> ad = Admob::adNamed(f[1]);
  std::optional<Admob::Event> event = Admob::eventNamed(f[2]);
  if (!ad || !event) return false;
  // The count is optional: `repeat AD EVENT` has three words and repeats once, while a fourth word
  // is read as a number from 1 to kMostRepeats.
  if (f[0] == "repeat" && f.size() <= 4) {
    std::optional<long long> n =
        f.size() == 4 ? readWhole(f[3], 1, kMostRepeats) : std::optional<long long>(1);
    if (!n) return false;
    admob.repeatNext(*ad, *event, static_cast<int>(*n));
    return true;
  }
  // Hold and drop take exactly three words; a repeat with five or more also ends here.
  if (f.size() != 3) return false;
  if (f[0] == "hold") {
    admob.holdNextUntilSceneChange(*ad, *event);
    return true;
  }
  if (f[0] == "drop") {
    admob.dropNext(*ad, *event);
    return true;
  }
  return false;
}

// ads vexa fault ...; `f` is the words after "fault".
bool applyVexaFault(engine::SimulatedVexaAds& vexa, const std::vector<std::string_view>& f) {
  using Vexa = engine::SimulatedVexaAds;
  if (f.size() == 1 && f[0] == "unsupported") {
    vexa.setSupported(false);
    return true;
  }
  if (std::optional<bool> shared = applySharedFault(vexa, f)) return *shared;
  // Faults of this network name an event but no ad, so the event is f[1] and each word count is
  // one less than in the AdMob parser.
  if (f.size() < 2) return false;
  std::optional<Vexa::Event> event = Vexa::eventNamed(f[1]);
  if (!event) return false;
  if (f[0] == "repeat" && f.size() <= 3) {
    std::optional<long long> n =
        f.size() == 3 ? readWhole(f[2], 1, kMostRepeats) : std::optional<long long>(1);
    if (!n) return false;
    vexa.repeatNext(*event, static_cast<int>(*n));
    return true;
  }
  if (f.size() != 2) return false;
  if (f[0] == "hold") {
    vexa.holdNextUntilSceneChange(*event);
    return true;
  }
  if (f[0] == "drop") {
    vexa.dropNext(*event);
    return true;
  }
  return false;
}
}  // namespace

Json describeAds(engine::World& world) {
  hunt::ZarnelAdmob::Description m = hunt::ZarnelAdmob::Describe(world);
  Json mediator{{"alive", m.alive},
                {"mode", hunt::toString(m.mode)},
                {"bannerWanted", m.barWanted},
                {"showAdBar", m.showAdBar},
                {"showInterstitial", m.showInterstitial},
                {"paid", m.paid},
                {"lastInterstitialClosed", m.lastInterstitialClosed},
                {"videoCheckCount", m.videoCheckCount},
                {"interstitialScheduled", m.interstitialScheduled},
                {"interstitialDue", m.interstitialDue},
                {"interstitialActionPending", m.interstitialActionPending},
                {"interstitialLoaded", m.interstitialLoaded},
                {"rewardedLoaded", m.rewardedLoaded},
                {"rewardCallbacksPending", m.rewardCallbacksPending},
                {"vexaVideoReady", m.vexaVideoReady},
                {"vexaRewardReady", m.vexaRewardReady},
                {"bannerLoad", describeRetry(m.bannerLoad)},
                {"interstitialLoad", describeRetry(m.interstitialLoad)},
                {"videoLoad", describeRetry(m.videoLoad)}};
  Json ads{{"mediator", std::move(mediator)}};
  // A network that is not simulated gets no key at all, so readers of the JSON must allow for
  // "admob" or "vexa" being absent.
  if (engine::AdSdks* sdks = engine::AdSdks::find(world)) {
    if (engine::SimulatedAdmob* admob = sdks->simulatedAdmob()) {
      auto d = admob->describe();
      ads["admob"] = {{"fill", d.fill},
                      {"loadSeconds", d.loadSeconds},
                      {"interstitialSeconds", d.interstitialSeconds},
                      {"rewardedSeconds", d.rewardedSeconds},
                      {"reward", engine::SimulatedAdmob::toString(d.rewardOutcome)},
                      {"bannerVisible", d.bannerVisible},
                      {"interstitial", engine::SimulatedAdmob::toString(d.interstitialState)},
                      {"rewarded", engine::SimulatedAdmob::toString(d.rewardedState)},
                      {"pendingLoadFailures", d.pendingLoadFailures},
                      {"neverAnswer", d.neverAnswer}};
    }
    if (engine::SimulatedVexaAds* vexa = sdks->simulatedVexa()) {
      auto d = vexa->describe();
      ads["vexa"] = {{"supported", d.supported},
                     {"fill", d.fill},
                     {"loadSeconds", d.loadSeconds},
                     {"showSeconds", d.showSeconds},
                     {"result", engine::toString(d.result)},
                     {"video", engine::SimulatedVexaAds::toString(d.placements[0])},
                     {"rewardedVideo", engine::SimulatedVexaAds::toString(d.placements[1])},
                     {"pendingLoadFailures", d.pendingLoadFailures},
                     {"neverAnswer", d.neverAnswer}};
    }
  }
  Json out{{"ads", std::move(ads)}};
  if (hunt::BubbleInfoUGUI* toast = hunt::BubbleInfoUGUI::Instance(world)) {
    // The text component can outlive its time on screen, so its activity is checked as well as the
    // handle; without that, an old message would still be reported.
    engine::Text* line = toast->m_Text.get();
    if (line && line->gameObject().activeInHierarchy()) out["toast"] = line->text;
  }
  return out;
}

bool pressAdButton(engine::World& world, std::string_view button, std::string& problem) {
  engine::AdSdks* sdks = engine::AdSdks::find(world);
  engine::SimulatedAdmob* admob = sdks ? sdks->simulatedAdmob() : nullptr;
  engine::SimulatedVexaAds* vexa = sdks ? sdks->simulatedVexa() : nullptr;
  // Both networks are required even though each button acts on one, since a refusal message
  // depends on what the other is showing.
  if (!admob || !vexa) {
    problem = "the simulated ad networks are not installed";
    return false;
  }
  using State = engine::SimulatedAdmob::AdState;
  const engine::SimulatedAdmob::Description a = admob->describe();
  const bool admobUp = a.interstitialState == State::Showing || a.rewardedState == State::Showing;
  const auto placements = vexa->describe().placements;
  const bool vexaUp = std::find(placements.begin(), placements.end(),
                                engine::SimulatedVexaAds::PlacementState::Showing) != placements.end();
  if (button == "close") {
    // With an ad up, the network's own answer is returned and `problem` stays as the caller passed
    // it.
    if (admobUp) return admob->closeShownAd();
    problem = vexaUp ? "the second network's video has no close button; it is skipped (ads skip)"
                     : "no interstitial or rewarded video on screen to close";
    return false;
  }
  if (button == "skip") {
    if (vexaUp) return vexa->skipShownVideo();
    problem = admobUp ? "the AdMob ad on screen has no skip button; it is closed (ads close)"
                      : "no second-network video on screen to skip";
    return false;
  }
  problem = "usage: ads close | ads skip";
  return false;
}

bool applyAdsCommand(engine::World& world, const std::vector<std::string_view>& w, std::string& problem) {
  // Filled in before any parsing so that each later refusal can simply return false. It is still
  // set after a success, so callers must go by the return value and not by whether this text is
  // empty.
  problem =
      "usage: ads close | ads skip | ads admob|vexa fill on|off | ads admob|vexa load-seconds S | "
      "ads [admob] interstitial-seconds S | ads admob rewarded-seconds S | ads vexa show-seconds S | "
      "ads reward earn|close-early | ads vexa result finished|skipped|failed | "
      "ads admob fault repeat AD EVENT [N]|hold AD EVENT|drop AD EVENT|fail-loads N|leave|"
      "never-answer [on|off]|clear | "
      "ads vexa fault repeat EVENT [N]|hold EVENT|drop EVENT|fail-loads N|unsupported|"
      "never-answer [on|off]|clear";
  engine::AdSdks* sdks = engine::AdSdks::find(world);
  engine::SimulatedAdmob* admob = sdks ? sdks->simulatedAdmob() : nullptr;
  engine::SimulatedVexaAds* vexa = sdks ? sdks->simulatedVexa() : nullptr;
  if (!admob || !vexa) {
    problem = "the simulated ad networks are not installed";
    return false;
  }
  // Three-word fault commands such as `admob fault clear` also satisfy this, but their second word
  // matches neither setting below, so they go on to the fault branches.
  bool network = w.size() == 3 && (w[0] == "admob" || w[0] == "vexa");
  if (network && w[1] == "fill") {
    std::optional<bool> on = parseSwitch(w[2]);
    if (!on) return false;
    if (w[0] == "admob") {
      admob->setFill(*on);
    } else {
      vexa->setFill(*on);
    }
    return true;
  }
  if (network && w[1] == "load-seconds") {
    std::optional<float> s = readFloat(w[2], 0.0, kMostAdSeconds);
    if (!s) return false;
    if (w[0] == "admob") {
      admob->setLoadSeconds(*s);
    } else {
      vexa->setLoadSeconds(*s);
    }
    return true;
  }
  // The size check makes begin() + 2 valid. `admob fault` alone passes on an empty list, which the
  // parser refuses.
  if (w.size() >= 2 && w[0] == "admob" && w[1] == "fault") {
    return applyAdmobFault(*admob, std::vector<std::string_view>(w.begin() + 2, w.end()));
  }
  if (w.size() >= 2 && w[0] == "vexa" && w[1] == "fault") {
    return applyVexaFault(*vexa, std::vector<std::string_view>(w.begin() + 2, w.end()));
  }
  const bool admobSeconds = w.size() == 3 && w[0] == "admob";
  // Two spellings are accepted, `interstitial-seconds 5` and `admob interstitial-seconds 5`. The
  // number is the last word in both, hence w.back().
  if ((w.size() == 2 && w[0] == "interstitial-seconds") || (admobSeconds && w[1] == "interstitial-seconds")) {
    std::optional<float> s = readFloat(w.back(), 0.0, kMostAdSeconds);
    if (!s) return false;
    admob->setInterstitialSeconds(*s);
    return true;
  }
  if (admobSeconds && w[1] == "rewarded-seconds") {
    std::optional<float> s = readFloat(w[2], 0.0, kMostAdSeconds);
    if (!s) return false;
    admob->setRewardedSeconds(*s);
    return true;
  }
  if (w.size() == 3 && w[0] == "vexa" && w[1] == "show-seconds") {
    std::optional<float> s = readFloat(w[2], 0.0, kMostAdSeconds);
    if (!s) return false;
    vexa->setShowSeconds(*s);
    return true;
  }
  // The second word is limited to two choices here, so the conditional below can treat anything
  // but "earn" as close-early.
  if (w.size() == 2 && w[0] == "reward" && (w[1] == "earn" || w[1] == "close-early")) {
    admob->setRewardOutcome(w[1] == "earn" ? engine::SimulatedAdmob::RewardOutcome::Earn
                                           : engine::SimulatedAdmob::RewardOutcome::CloseEarly);
    return true;
  }
  if (w.size() == 3 && w[0] == "vexa" && w[1] == "result") {
    if (w[2] == "finished") {
      vexa->setResult(engine::VexaShowResult::Finished);
    } else if (w[2] == "skipped") {
      vexa->setResult(engine::VexaShowResult::Skipped);
    } else if (w[2] == "failed") {
      vexa->setResult(engine::VexaShowResult::Failed);
    } else {
      return false;
    }
    return true;
  }
  // Unknown words and wrong word counts end here, with the usage text already in `problem`.
  return false;
}

}  // namespace app
