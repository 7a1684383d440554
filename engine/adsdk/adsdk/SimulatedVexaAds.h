#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adsdk/SimulatedEventQueue.h"
#include "adsdk/SimulatedNetwork.h"
#include "adsdk/VexaAdsSdk.h"

namespace engine {

class AdEventLog;
class World;

// A stand-in for the second video network: deterministic and set at run time (the console's
// "vexa" settings). Once initialised it fills its placements by itself: a load ends after
// loadSeconds of real time, ready while the fill is on; without fill it reports an error and
// starts a new load kNoFillRetrySeconds later. A show of a ready placement ends as the result setting
// says: finished after showSeconds, skipped after half of that, or failed at once; a show of a
// placement that is not ready fails at once. Either way exactly one finish event follows, and the
// placement loads again; the user may skip a video before its end (skipShownVideo). Shows of other placements
// fail and finish under the name "unknown". Events wait in a queue until AdSdks delivers them at the start of
// a later frame, before any frame step. Every request, show and outcome goes to the ad event log.
class SimulatedVexaAds final : public VexaAdsSdk, public SimulatedNetwork {
 public:
  // Retry is the network's own: a placement without fill starts its next load.
  enum class Event : std::uint8_t { Ready = 0, Error = 1, Start = 2, Finish = 3, Retry = 4 };
  enum class PlacementState : std::uint8_t { Idle, Loading, Ready, Showing };

  static constexpr const char* kVideoPlacement = "video";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";
  static constexpr std::size_t kPlacements = 2;
  static constexpr float kDefaultLoadSeconds = 1.0f;
  static constexpr float kDefaultShowSeconds = 15.0f;
  static constexpr float kNoFillRetrySeconds = 10.0f;

  SimulatedVexaAds(const World& world, AdEventLog& log);
  SimulatedVexaAds(const SimulatedVexaAds&) = delete;
  SimulatedVexaAds& operator=(const SimulatedVexaAds&) = delete;

  // ---- VexaAdsSdk; the default placement is "video" ----
  bool isSupported() const override { return supported_; }
  void addListener(VexaAdsListener& listener) override;
  void removeListener(VexaAdsListener& listener) override;
  void initialize(const std::string& gameId, bool liveAds) override;
  bool isReady() const override { return isReady(kVideoPlacement); }
  bool isReady(std::string_view placementId) const override;
  void show(std::string_view placementId) override;

  // ---- Settings of its own (fill and load seconds: SimulatedNetwork); negative seconds count as 0 ----
  void setSupported(bool supported) { supported_ = supported; }
  void setShowSeconds(float seconds);
  void setResult(VexaShowResult result);
  float showSeconds() const { return showSeconds_; }
  VexaShowResult result() const { return result_; }

  // ---- Faults of one event, for tests and the console (the others: SimulatedNetwork) ----
  void repeatNext(Event event, int extraDeliveries = 1);
  void holdNextUntilSceneChange(Event event);
  // The next such event is lost on its way: the network acts on it, no listener hears it.
  void dropNext(Event event);

  // ---- The user, on the video's own screen ----
  // The skip button of the video on screen: its finish event comes now, as skipped, instead of
  // at its end; a show that already failed, or whose time is up, keeps its own result. False, and
  // nothing, when no video is on screen.
  bool skipShownVideo();

  // ---- State, for the console ----
  struct Description : SimulatedNetwork::Description {
    bool supported = true;
    bool initialized = false;
    bool liveAds = false;
    float showSeconds = 0.0f;
    VexaShowResult result = VexaShowResult::Finished;
    std::array<PlacementState, kPlacements> placements{};  // "video", "rewardedVideo"
    std::size_t listeners = 0;
  };
  Description describe() const;

  // Delivers the due events, in order. AdSdks calls this at the start of every frame.
  void deliverDueEvents();

  // Console words: "ready", "error", "start", "finish" (the network's own retry is no event).
  static std::optional<Event> eventNamed(std::string_view word);
  static const char* placementName(std::size_t index);
  static const char* toString(Event event);
  static const char* toString(PlacementState state);

 private:
  static constexpr std::uint32_t kNoPlacement = 0xFFFFu;
  static std::uint32_t indexOf(std::string_view placementId);
  void startLoad(std::uint32_t placement, float delaySeconds);
  void deliver(const SimulatedEventQueue::Event& event);
  template <class Call>
  void tellListeners(Call call);

  std::vector<VexaAdsListener*> listeners_;
  bool showing() const;  // one of the placements is on screen

  std::array<PlacementState, kPlacements> placements_{};
  std::array<bool, kPlacements> loadPending_{};  // a load's answer is on its way
  bool supported_ = true;
  bool initialized_ = false;
  bool liveAds_ = false;
  float showSeconds_ = kDefaultShowSeconds;
  VexaShowResult result_ = VexaShowResult::Finished;
};

}  // namespace engine
