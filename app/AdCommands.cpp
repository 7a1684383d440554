#include "app/AdCommands.h"

#include <charconv>
#include <cmath>

#include "ads/ZarnelAdmob.h"
#include "feedback/BubbleInfoUGUI.h"
#include "platform/adsdk/AdSdks.h"
#include "platform/adsdk/SimulatedAdmob.h"
#include "platform/adsdk/SimulatedVexaAds.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace app {

namespace {
using Json = nlohmann::ordered_json;

Json describeRetry(const hunt::ZarnelAdmob::Retry& r) {
  return {{"error", r.error}, {"lastTime", r.lastTime}, {"failedCount", r.failedCount}};
}

std::optional<float> parseSeconds(std::string_view text) {
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value) ||
      value < 0.0 || value > 3600.0) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

std::optional<bool> parseSwitch(std::string_view text) {
  if (text == "on") return true;
  if (text == "off") return false;
  return std::nullopt;
}
}  // namespace

Json describeAds(engine::World& world) {
  hunt::ZarnelAdmob::Description m = hunt::ZarnelAdmob::Describe();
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
  if (engine::AdSdks* sdks = engine::AdSdks::find(world)) {
    if (engine::SimulatedAdmob* admob = sdks->simulatedAdmob()) {
      auto d = admob->describe();
      ads["admob"] = {{"fill", d.fill},
                      {"loadSeconds", d.loadSeconds},
                      {"interstitialSeconds", d.interstitialSeconds},
                      {"reward", engine::SimulatedAdmob::toString(d.rewardOutcome)},
                      {"bannerVisible", d.bannerVisible},
                      {"interstitial", engine::SimulatedAdmob::toString(d.interstitialState)},
                      {"rewarded", engine::SimulatedAdmob::toString(d.rewardedState)}};
    }
    if (engine::SimulatedVexaAds* vexa = sdks->simulatedVexa()) {
      auto d = vexa->describe();
      ads["vexa"] = {{"fill", d.fill},
                     {"loadSeconds", d.loadSeconds},
                     {"result", engine::toString(d.result)},
                     {"video", engine::SimulatedVexaAds::toString(d.placements[0])},
                     {"rewardedVideo", engine::SimulatedVexaAds::toString(d.placements[1])}};
    }
  }
  Json out{{"ads", std::move(ads)}};
  if (hunt::BubbleInfoUGUI* toast = hunt::BubbleInfoUGUI::Instance()) {
    engine::Text* line = toast->m_Text.get();
    if (line && line->gameObject().activeInHierarchy()) out["toast"] = line->text;
  }
  return out;
}

bool applyAdsCommand(engine::World& world, const std::vector<std::string_view>& w, std::string& problem) {
  problem =
      "usage: ads admob|vexa fill on|off | ads admob|vexa load-seconds S | ads interstitial-seconds S | "
      "ads reward earn|close-early | ads vexa result finished|skipped|failed";
  engine::AdSdks* sdks = engine::AdSdks::find(world);
  engine::SimulatedAdmob* admob = sdks ? sdks->simulatedAdmob() : nullptr;
  engine::SimulatedVexaAds* vexa = sdks ? sdks->simulatedVexa() : nullptr;
  if (!admob || !vexa) {
    problem = "the simulated ad networks are not installed";
    return false;
  }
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
    std::optional<float> s = parseSeconds(w[2]);
    if (!s) return false;
    if (w[0] == "admob") {
      admob->setLoadSeconds(*s);
    } else {
      vexa->setLoadSeconds(*s);
    }
    return true;
  }
  if (w.size() == 2 && w[0] == "interstitial-seconds") {
    std::optional<float> s = parseSeconds(w[1]);
    if (!s) return false;
    admob->setInterstitialSeconds(*s);
    return true;
  }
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
  return false;
}

}  // namespace app
