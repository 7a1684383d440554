#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ads/AdCallbacks.h"
#include "adsdk/AdmobTypes.h"
#include "core/AppContext.h"
#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"

namespace engine {
class AdEventLog;
class AdmobBanner;
class AdmobInterstitial;
class AdmobRewardedVideo;
class AdmobSdk;
class World;
}  // namespace engine

namespace hunt {

class QvVexaAds;

namespace test {
struct MediatorPeer;
}

// Which network serves a request: AdMob first and then the second network, or one only.
enum class QvAdMode : int { Mix = 0, AdmobOnly = 1, VexaAdOnly = 2 };

const char* toString(QvAdMode mode);

// The ad mediator. The rest of the game reaches it only through the static entry points, which
// look at the living mediator of the given world's game first and are safe to call while none
// lives. What outlives a mediator (its slot, the percentages, the banner wish, the cool-down) is
// the game's, a service of its context (Shared): another game in the same process has its own. Actions and
// callbacks handed to an entry point run at most once, whatever the networks behind it do.
//
// The networks' SDKs come from the world's engine::AdSdks when the mediator starts; with none
// installed it has no network: an interstitial request runs its action at once and no video is
// ever ready. SDK events arrive before the frame step and only set flags, counters and stamp
// requests (closed events also hand results back); the frame step runs every timer, on the real
// clock, so that a paused game still retries and shows.
class ZarnelAdmob : public engine::Component {
 public:
  static constexpr const char* kVideoNotReady = "VIDEO IS NOT READY!";
  static constexpr const char* kPaidVersionKey = "isPaidVersion";
  static constexpr float kCoolDownSeconds = 15.0f;
  static constexpr float kRetrySeconds = 30.0f;
  static constexpr float kVideoReloadSeconds = 10.0f;
  static constexpr float kFirstBannerDelaySeconds = 2.0f;  // game time
  static constexpr int kMaxRetriedFailures = 10;           // the 11th failure in a row stops the retries
  // Real seconds after a show by which the mediator stops waiting for a full-screen ad's closed
  // or finished event and answers its caller as if it had come (an interstitial's action runs, a
  // rewarded callback hears whether the reward came); longer than any ad stays up.
  static constexpr float kAdWatchdogSeconds = 120.0f;

  ZarnelAdmob();
  ~ZarnelAdmob() override;

  // ---- Static entry points ----
  // Asks for an interstitial `time` seconds from now; with a living mediator `action` runs once,
  // when the ad has closed or at once when none is shown. With none alive nothing happens.
  static void s_ShowInterstitial(engine::World& world, float time, CallbackFunc action, bool bForce);
  // With a mediator and a ready video the video starts and closeCallback is called once when it
  // ends; otherwise the toast says the video is not ready and closeCallback is never called.
  static void s_ShowRewardVideo(engine::World& world, OnCloseAdCallback closeCallback);
  static bool s_ShowRewardVideoIfReady(engine::World& world, OnCloseAdCallback closeCallback);
  static bool s_IsVideoReady(engine::World& world);
  static void s_CheckVideoReady(engine::World& world, int count);
  static void s_ShowInterstitialOrVideo(engine::World& world, float time, OnCloseAdCallback closeCallback);
  static void s_ShowBannerView(engine::World& world);
  static void s_HideBannerView(engine::World& world);
  static void AdsBannerShow(engine::World& world, bool bShow);

  // The living mediator of the world's game, or null.
  static ZarnelAdmob* Instance(engine::World& world);

  // ---- The game's state, kept across scene loads and mediators ----
  struct Shared : engine::ContextService {
    explicit Shared(engine::AppContext& /*context*/) {}
    engine::Handle<ZarnelAdmob> s_instance;
    bool requireConfig = false;   // the one-time configuration has run
    int s_showAdBar = 85;         // banner percentage; the first start sets 10
    int s_showInterstitial = 95;  // interstitial percentage, both networks
    bool sbBarStatus = true;      // whether the banner is meant to be visible
    // Real clock when an interstitial of either network was last shown or closed.
    float LastInterstitialAdClosedTime = -100.0f;
    int VideoCheckCount = 0;
    int s_noAdCount = 3;
    int s_PlayCount = 0;
    int s_showVideo = 0;  // percentage with which interstitial-or-video prefers a video
    QvAdMode s_mode = QvAdMode::Mix;
    bool bShouldRestoreBar = false;
    float fStartRestoreBarTime = 0.0f;
  };
  static Shared& state(engine::World& world);
  static QvAdMode Mode(engine::World& world) { return state(world).s_mode; }
  static int ShowVideoPercentage(engine::World& world) { return state(world).s_showVideo; }

  // ---- Settings ----
  bool isPaidVersion;  // the HUNT_PAID_VERSION build setting
  engine::AdPosition m_barPostion = engine::AdPosition::Top;

  // ---- The mediator's side, reached through Instance() ----
  // Virtual so that tests can stand in for the networks without touching a caller.
  virtual void ShowInterstitial(float time, CallbackFunc action, bool bForce);
  // The rewarded request behind the entry points, once a living mediator was found.
  virtual bool ShowRewardVideoIfReady(OnCloseAdCallback closeCallback);
  virtual bool IsRewardVideoReady() const;
  virtual bool CheckRewardVideoReady();
  virtual void ShowBanner();
  virtual void HideBanner();

  // ---- AdMob events; public so that the service can call them ----
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(std::string_view message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();
  void HandleOnInterstitialAdLoaded();
  void HandleOnInterstitialAdFailedToLoad(std::string_view message);
  void HandleOnInterstitialAdOpened();
  void HandleOnInterstitialAdClosed();
  void HandleOnInterstitialAdLeavingApplication();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(std::string_view message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  // ---- State, for the console and tests ----
  struct Retry {
    bool error = false;           // the failure or event flag
    bool stampRequested = false;  // the next frame step writes the clock into lastTime
    float lastTime = 0.0f;
    int failedCount = 0;  // failures in a row; not kept for the video close
  };
  struct Description {
    bool alive = false;  // a living mediator; the rest of its fields are defaults without one
    QvAdMode mode = QvAdMode::Mix;
    bool requireConfig = false;
    int showAdBar = 0;
    int showInterstitial = 0;
    int showVideo = 0;
    bool barWanted = false;  // sbBarStatus
    float lastInterstitialClosed = 0.0f;
    int videoCheckCount = 0;
    bool admob = false;  // an AdMob service was found at start
    bool vexa = false;   // the second network's adapter is initialised
    bool paid = false;
    bool interstitialScheduled = false;
    float interstitialDue = 0.0f;
    bool interstitialActionPending = false;
    bool banner = false;
    bool interstitial = false;
    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
    bool rewardCallbacksPending = false;
    bool vexaVideoReady = false;
    bool vexaRewardReady = false;
    Retry bannerLoad;
    Retry videoLoad;
    Retry interstitialLoad;
    Retry videoClosed;
  };
  static Description Describe(engine::World& world);

 protected:
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

  // ---- Internal operations ----
  void ShowInterstitial();  // the scheduled show
  bool ShowInterstitial_Admob();
  bool ShowInterstitial_VexaAds();
  bool ShowRewardVideo();
  bool ShowRewardVideo_Admob();
  bool ShowRewardVideo_VexaAds();
  bool IsRewardVideoReady_VexaAds() const;
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardedVideo();

 private:
  friend struct test::MediatorPeer;

  float now() const;
  bool draw(int percentage, const char* what);
  bool admobVideoReady() const;
  void runPendingInterstitialAction(const char* why);
  void interstitialShown(bool byAdmob);
  void rewardedShown(bool byAdmob);
  void answerRewardedVideoWithoutItsEnd();
  engine::Routine RequestBannerLater();
  void subscribeBanner();
  void subscribeInterstitial();
  void subscribeRewardedVideo();
  void note(const char* format, ...) __attribute__((format(printf, 2, 3)));

  Shared& shared() const { return state(world()); }

  engine::AdmobSdk* admob_ = nullptr;
  engine::AdEventLog* log_ = nullptr;
  bool hasNetwork_ = false;

  CallbackFunc onRewardFunc;
  CallbackFunc onCloseFunc;
  CallbackFunc mOnInterstitialAdClosedFunc;
  std::unique_ptr<engine::AdmobBanner> bannerView;
  std::unique_ptr<engine::AdmobInterstitial> interstitial;
  engine::AdmobRewardedVideo* rewardBasedVideo = nullptr;
  std::string appId;
  std::string adBarUnitId;
  std::string adInterstitialUnitId;
  std::string adRewardVideoUnitId;
  engine::Handle<QvVexaAds> m_QvVexaAds;
  OnCloseAdCallback m_OnCloseAdCallback;
  bool bShowInterstitial = false;
  float fShowInterstitial = 0.0f;
  // The shown interstitial whose action is pending: its show time (real clock) and a number that
  // a late finished event must match, so that it never runs a newer request's action.
  bool interstitialUp_ = false;
  float interstitialShownAt_ = 0.0f;
  std::uint32_t interstitialShow_ = 0;
  bool interstitialByAdmob_ = false;
  // A rewarded video this mediator started is on screen (until its close, or the watchdog), and
  // its number, which a late second-network finish must match. Which network shows it: an AdMob
  // close that arrives over the second network's video (the late end of an AdMob video the user
  // left through) must not end it, or its callback would wait with no watchdog.
  bool rewardedUp_ = false;
  bool rewardedByAdmob_ = false;
  float rewardedShownAt_ = 0.0f;
  std::uint32_t rewardedShow_ = 0;
  bool videoLoadInFlight_ = false;

  bool isBarLoadError = false;
  bool updateLastLoadBarTime = false;
  float lastLoadBarTime = 0.0f;
  int barFailedCount = 0;
  bool isVideoLoadError = false;
  bool updateLastLoadVideoTime = false;
  float lastLoadVideoTime = 0.0f;
  int videoFailedCount = 0;
  bool isSpotoLoadError = false;
  bool updateLastLoadSpotTime = false;
  float lastLoadSpotTime = 0.0f;
  int spotFailedCount = 0;
  bool isVideoClosed = false;
  bool updateVideoCloseTime = false;
  float lastVideoCloseTime = 0.0f;
};

}  // namespace hunt
