#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adsdk/AdmobSdk.h"
#include "adsdk/SimulatedEventQueue.h"
#include "adsdk/SimulatedNetwork.h"

namespace engine {

class AdEventLog;
class World;

// A stand-in for the AdMob service: deterministic and set at run time (the console's "admob"
// settings). A load ends after loadSeconds of real time, loaded while the fill is on and failed
// while it is off; a shown interstitial closes interstitialSeconds later; a shown rewarded video
// either earns its reward and closes rewardedSeconds later, or is closed early, at half that
// time, without the reward; the user may close either before that (closeShownAd). Events wait in a queue
// until AdSdks delivers them at the start of a later frame, before any frame step. Headless, a shown ad
// simply takes its time on the real clock. Every request, show and outcome is written to the ad event log.
class SimulatedAdmob final : public AdmobSdk, public SimulatedNetwork {
 public:
  enum class Ad : std::uint8_t { Sdk = 0, Banner = 1, Interstitial = 2, Rewarded = 3 };
  enum class Event : std::uint8_t {
    Initialized = 0,
    Loaded = 1,
    FailedToLoad = 2,
    Opening = 3,
    Started = 4,
    Rewarded = 5,
    Closed = 6,
    LeftApplication = 7,
  };
  enum class RewardOutcome : std::uint8_t { Earn, CloseEarly };
  enum class AdState : std::uint8_t { Idle, Loading, Loaded, Failed, Showing };

  static constexpr float kDefaultLoadSeconds = 1.0f;
  static constexpr float kDefaultInterstitialSeconds = 5.0f;
  static constexpr float kDefaultRewardedSeconds = 15.0f;

  SimulatedAdmob(const World& world, AdEventLog& log);
  ~SimulatedAdmob() override;
  SimulatedAdmob(const SimulatedAdmob&) = delete;
  SimulatedAdmob& operator=(const SimulatedAdmob&) = delete;

  // ---- AdmobSdk ----
  void initialize(std::function<void()> onComplete) override;
  std::unique_ptr<AdmobBanner> createBanner(const std::string& unitId, AdSize size,
                                            AdPosition position) override;
  std::unique_ptr<AdmobInterstitial> createInterstitial(const std::string& unitId) override;
  AdmobRewardedVideo& rewardedVideo() override;

  // ---- Settings of its own (fill and load seconds: SimulatedNetwork); negative seconds count as 0 ----
  void setInterstitialSeconds(float seconds);
  void setRewardedSeconds(float seconds);
  void setRewardOutcome(RewardOutcome outcome);
  float interstitialSeconds() const { return interstitialSeconds_; }
  float rewardedSeconds() const { return rewardedSeconds_; }
  RewardOutcome rewardOutcome() const { return outcome_; }

  // ---- Faults of one event, for tests and the console (the others: SimulatedNetwork) ----
  void repeatNext(Ad ad, Event event, int extraDeliveries = 1);
  void holdNextUntilSceneChange(Ad ad, Event event);
  // The next such event is lost on its way: the service acts on it, the app never hears it.
  void dropNext(Ad ad, Event event);
  // The user follows the ad on screen out of the application: a leaving event, then (as the
  // service does when the user comes back) the close. Nothing when no ad is showing.
  void leaveApplicationThroughShownAd();

  // ---- The user, on the ad's own screen ----
  // The close button of the interstitial or rewarded video on screen: its closed event comes now
  // instead of at its end. A rewarded video closed before its end earns nothing: the reward event
  // it would have sent is taken back, so the app hears the close without the reward. False, and
  // nothing, when neither is on screen.
  bool closeShownAd();

  // ---- State, for the console ----
  struct Description : SimulatedNetwork::Description {
    bool initialized = false;
    float interstitialSeconds = 0.0f;
    float rewardedSeconds = 0.0f;
    RewardOutcome rewardOutcome = RewardOutcome::Earn;
    std::size_t banners = 0;  // alive
    bool bannerVisible = false;
    AdState bannerState = AdState::Idle;  // of the newest banner
    std::size_t interstitials = 0;
    AdState interstitialState = AdState::Idle;  // of the newest interstitial
    AdState rewardedState = AdState::Idle;
  };
  Description describe() const;

  // Delivers the due events, in order. AdSdks calls this at the start of every frame.
  void deliverDueEvents();
  using SimulatedNetwork::queue;  // beside the private queue() that puts an ad's event in it

  // Console words: "banner", "interstitial", "rewarded"; "loaded", "failed", "opening",
  // "started", "rewarded", "closed", "left".
  static std::optional<Ad> adNamed(std::string_view word);
  static std::optional<Event> eventNamed(std::string_view word);
  static const char* toString(Ad ad);
  static const char* toString(Event event);
  static const char* toString(AdState state);
  static const char* toString(RewardOutcome outcome);

 private:
  class Target;
  class Banner;
  class Interstitial;
  class Rewarded;

  static int kindOf(Ad ad, Event event) { return static_cast<int>(ad) * 8 + static_cast<int>(event); }
  void adopt(Target& target);
  void forget(Target& target);
  Target* find(std::uint32_t id) const;
  void startLoad(Target& target);
  void startShow(Target& target);
  void queue(Target& target, Event event, float delaySeconds);
  void deliver(const SimulatedEventQueue::Event& event);

  std::vector<Target*> targets_;  // every live ad object, oldest first
  std::unique_ptr<Rewarded> rewarded_;
  std::function<void()> onInitialized_;
  std::uint32_t nextId_ = 1;  // 0 is the service itself
  bool initialized_ = false;
  float interstitialSeconds_ = kDefaultInterstitialSeconds;
  float rewardedSeconds_ = kDefaultRewardedSeconds;
  RewardOutcome outcome_ = RewardOutcome::Earn;
};

}  // namespace engine
