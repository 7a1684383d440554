/*
 * Schedules, shows and reloads banners, interstitials and rewarded videos over two ad networks,
 * and hands the results back to the game code that asked. Calls enter through static functions
 * that look up the mediator in the game's Shared state; an interstitial is put on a timer and
 * shown by a later frame step, while a rewarded video starts within the call. AdMob events mostly
 * set flags and counters, which the frame step turns into time stamps, retries and reloads.
 * Pending callbacks are moved out of their members before they run, so a callback may make the
 * next request. onStart has to run first, because it finds the networks and claims the instance
 * slot that the static functions read.
 */
#include "ads/ZarnelAdmob.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "ads/AdConf.h"
#include "ads/QvVexaAds.h"
#include "adsdk/AdEventLog.h"
#include "adsdk/AdSdks.h"
#include "adsdk/AdmobSdk.h"
#include "adsdk/VexaAdsSdk.h"
#include "core/Log.h"
#include "core/World.h"
#include "feedback/BubbleInfoUGUI.h"
#include "prefs/PrefsStore.h"
#include "services/QvGlobals.h"
#include "services/TrackingConsentRequest.h"

namespace hunt {

// The switch has no default label, so a compiler can warn when a new mode is left out; a value
// outside the enumerators gives "?".
const char* toString(QvAdMode mode) {
  switch (mode) {
    case QvAdMode::Mix: return "Mix";
    case QvAdMode::AdmobOnly: return "AdmobOnly";
    case QvAdMode::VexaAdOnly: return "VexaAdOnly";
  }
  return "?";
}

ZarnelAdmob::ZarnelAdmob() : isPaidVersion(HUNT_PAID_VERSION != 0) {}

// Defined here and not in the header, where the banner and interstitial types are only forward
// declared: destroying their unique_ptr members needs the complete types.
ZarnelAdmob::~ZarnelAdmob() = default;

// ---- Static entry points ----------------------------------------------------------------------

void ZarnelAdmob::s_ShowInterstitial(engine::World& world, float time, CallbackFunc action, bool bForce) {
  if (ZarnelAdmob* mediator = Instance(world))
    mediator->ShowInterstitial(time, runOnce(std::move(action)), bForce);
}

// The toast stands for every reason to refuse: no mediator, a rewarded video already on screen,
// nothing loaded, or a video that did not start.
void ZarnelAdmob::s_ShowRewardVideo(engine::World& world, OnCloseAdCallback closeCallback) {
  if (s_ShowRewardVideoIfReady(world, std::move(closeCallback))) return;
  if (ZarnelAdmob* mediator = Instance(world)) mediator->note("rewarded request: %s", kVideoNotReady);
  BubbleInfoUGUI::s_ShowText(world, kVideoNotReady);
}

// A false result means closeCallback has been dropped and will not be called, so the caller has to
// go on by itself.
bool ZarnelAdmob::s_ShowRewardVideoIfReady(engine::World& world, OnCloseAdCallback closeCallback) {
  ZarnelAdmob* mediator = Instance(world);
  return mediator && mediator->ShowRewardVideoIfReady(runOnce(std::move(closeCallback)));
}

bool ZarnelAdmob::s_IsVideoReady(engine::World& world) {
  ZarnelAdmob* mediator = Instance(world);
  return mediator && mediator->IsRewardVideoReady();
}

// The counter lives in Shared and grows even while no mediator lives. With count 3, calls one to
// three only count; the fourth sets it back to 0 and makes the check, which may start a load.
void ZarnelAdmob::s_CheckVideoReady(engine::World& world, int count) {
  ++state(world).VideoCheckCount;
  if (state(world).VideoCheckCount <= count) return;
  state(world).VideoCheckCount = 0;
  if (ZarnelAdmob* mediator = Instance(world)) mediator->CheckRewardVideoReady();
}

void ZarnelAdmob::s_ShowInterstitialOrVideo(engine::World& world, float time,
                                            OnCloseAdCallback closeCallback) {
  // The draw needs the living mediator's random numbers; without one no video could be ready.
  if (ZarnelAdmob* mediator = Instance(world)) {
    int draw = mediator->world().random().range(0, 100);
    // The test is strict, so at the default percentage 0 a draw of 0 does not pass and the
    // interstitial is taken. At 30, draws 0 to 29 try the video first.
    if (draw < state(world).s_showVideo && s_ShowRewardVideoIfReady(world, std::move(closeCallback))) return;
  }
  // The interstitial gets no action, so closeCallback is heard only when a video was started
  // above.
  s_ShowInterstitial(world, time, nullptr, false);
}

// The wish is stored before the mediator is asked, so it holds even while no banner exists;
// HandleOnAdLoaded applies it once one has loaded. A repeated call returns early.
void ZarnelAdmob::s_ShowBannerView(engine::World& world) {
  if (state(world).sbBarStatus) return;
  state(world).sbBarStatus = true;
  if (ZarnelAdmob* mediator = Instance(world)) mediator->ShowBanner();
}

void ZarnelAdmob::s_HideBannerView(engine::World& world) {
  if (!state(world).sbBarStatus) return;
  state(world).sbBarStatus = false;
  if (ZarnelAdmob* mediator = Instance(world)) mediator->HideBanner();
}

void ZarnelAdmob::AdsBannerShow(engine::World& world, bool bShow) {
  if (bShow) {
    s_ShowBannerView(world);
  } else {
    s_HideBannerView(world);
  }
}

ZarnelAdmob::Shared& ZarnelAdmob::state(engine::World& world) { return world.context().service<Shared>(); }

// Uses findService and handles its null, so a game whose Shared is not there yet simply counts as
// having no mediator.
ZarnelAdmob* ZarnelAdmob::Instance(engine::World& world) {
  const Shared* shared = world.context().findService<Shared>();
  return shared ? shared->s_instance.get() : nullptr;
}

// ---- Life ---------------------------------------------------------------------------------------

void ZarnelAdmob::onCreate() {
  TrackingConsentRequest::Request(world());
  // The key written here is the one onStart reads to choose the interstitial percentage.
  if (isPaidVersion) QvGlobals::InitLine(engine::prefs(world()), kPaidVersionKey, "1", 0);
}

void ZarnelAdmob::onStart() {
  // One mediator per process: the first keeps its object across scene loads, a later one goes.
  if (shared().s_instance && shared().s_instance.get() != this) {
    // This early return leaves the duplicate with no SDK pointers and no subscription. Its
    // onDestroy therefore neither clears the first mediator's slot nor removes that one's rewarded
    // video events.
    world().destroy(gameObject());
    return;
  }
  AdConf& conf = AdConf::Instance(world());
  // The unit ids must be in place before the requests at the end of this method, which pass them
  // to AdMob.
  appId = conf.appId.RawValue();
  adBarUnitId = conf.adBarUnitId.RawValue();
  adInterstitialUnitId = conf.adInterstitialUnitId.RawValue();
  adRewardVideoUnitId = conf.adRewardVideoUnitId.RawValue();

  shared().s_instance = this;
  world().dontDestroyOnLoad(gameObject());

  // With no SDKs installed, log_ and admob_ stay null and hasNetwork_ stays false; note() then
  // writes to the general log and interstitial requests run their action at once.
  engine::AdSdks* sdks = engine::AdSdks::find(world());
  if (sdks) {
    log_ = &sdks->log();
    admob_ = sdks->admob();
    engine::VexaAdsSdk* vexa = sdks->vexa();
    hasNetwork_ = admob_ || (vexa && vexa->isSupported());
  }
  note("mediator starts: %s, AdMob %s", toString(shared().s_mode), admob_ ? "present" : "absent");
  if (admob_) admob_->initialize([] {});
  m_QvVexaAds = &gameObject().addComponent<QvVexaAds>();
  if (admob_) {
    // The rewarded video object belongs to the service and is reused for every load, unlike the
    // banner and interstitial, which are created anew. The handlers are attached before the first
    // load so that its result is heard.
    rewardBasedVideo = &admob_->rewardedVideo();
    subscribeRewardedVideo();
  }

  // Runs once per game, not once per mediator, because the flag is in Shared. A nonzero paid
  // preference lowers the interstitial percentage from its default 95 to 5.
  if (!shared().requireConfig) {
    shared().requireConfig = true;
    if (engine::prefs(world()).getInt(kPaidVersionKey, 0) != 0) shared().s_showInterstitial = 5;
  }
  RequestInterstitial();
  RequestRewardedVideo();
  shared().s_showAdBar = 10;
  // Every mediator starts with the banner unwanted: one that loads is hidden until
  // s_ShowBannerView is called after this point.
  shared().sbBarStatus = false;
  startRoutine(RequestBannerLater());
}

engine::Routine ZarnelAdmob::RequestBannerLater() {
  co_await engine::waitSeconds(kFirstBannerDelaySeconds);
  RequestBanner();
}

// The rewarded video's handlers hold a raw this pointer, so they must be removed here, or the next
// event would call into a destroyed mediator.
void ZarnelAdmob::onDestroy() {
  if (shared().s_instance.get() == this) shared().s_instance.reset();
  // The shared video outlives us; the banner and interstitial go with us.
  if (rewardBasedVideo) rewardBasedVideo->events() = {};
  rewardBasedVideo = nullptr;
  bannerView.reset();
  interstitial.reset();
}

// ---- The frame step -----------------------------------------------------------------------------

void ZarnelAdmob::onUpdate() {
  // The stamps requested by events are written before any timer is tested, so waits count from
  // this step and not from an older stamp. A load failure stamped at 100 s is retried from 130 s
  // on.
  const float t = now();
  if (std::exchange(updateLastLoadBarTime, false)) lastLoadBarTime = t;
  if (std::exchange(updateLastLoadVideoTime, false)) lastLoadVideoTime = t;
  if (std::exchange(updateLastLoadSpotTime, false)) lastLoadSpotTime = t;
  if (std::exchange(updateVideoCloseTime, false)) lastVideoCloseTime = t;

  // The error flag is cleared before the request, so one failure leads to one retry. RequestBanner
  // draws again; if that draw fails, no load starts and no further retry follows from this
  // failure.
  if (isBarLoadError && barFailedCount <= kMaxRetriedFailures && now() - lastLoadBarTime >= kRetrySeconds) {
    lastLoadBarTime = now();
    isBarLoadError = false;
    RequestBanner();
  }
  const bool videoRetry = isVideoLoadError && videoFailedCount <= kMaxRetriedFailures &&
                          now() - lastLoadVideoTime >= kRetrySeconds;
  // The reload after a close is not bound by the failure count. A close stamped at 50 s loads
  // again from 60 s on, unless another request has cleared isVideoClosed in the meantime.
  const bool videoReload = isVideoClosed && now() - lastVideoCloseTime >= kVideoReloadSeconds;
  // RequestRewardedVideo clears both the error and the closed flag, so one call serves both
  // conditions and neither fires again in the next step.
  if (videoRetry || videoReload) RequestRewardedVideo();
  if (isSpotoLoadError && spotFailedCount <= kMaxRetriedFailures &&
      now() - lastLoadSpotTime >= kRetrySeconds) {
    isSpotoLoadError = false;
    lastLoadSpotTime = now();
    RequestInterstitial();
  }
  // interstitialUp_ is set only when an action is waiting, so an ad shown without one is not
  // watched. One shown at 200 s is given up at 320 s.
  if (interstitialUp_ && now() - interstitialShownAt_ >= kAdWatchdogSeconds) {
    // The ad's end never came: a stuck admob interstitial is dropped, so its late close reaches nobody.
    if (interstitialByAdmob_) RequestInterstitial();
    runPendingInterstitialAction("interstitial watchdog: no end event");
  }
  if (rewardedUp_ && now() - rewardedShownAt_ >= kAdWatchdogSeconds) answerRewardedVideoWithoutItsEnd();
  // The flag is cleared before the show, because the show may run the caller's action at once and
  // that action may schedule another interstitial; clearing it afterwards would lose the new
  // request.
  if (bShowInterstitial && now() >= fShowInterstitial) {
    bShowInterstitial = false;
    ShowInterstitial();
  }
  // Happens once per request: the flag is cleared even when there is no banner to move.
  if (shared().bShouldRestoreBar && now() > shared().fStartRestoreBarTime) {
    shared().bShouldRestoreBar = false;
    if (bannerView) bannerView->setPosition(m_barPostion);
  }
}

float ZarnelAdmob::now() const { return world().time().realNow; }

// The comparison includes the percentage itself: at 10, draws 0 to 10 pass and 11 fails. Each call
// consumes one of the world's random numbers, so adding or removing a draw shifts the sequence for
// other users of it.
bool ZarnelAdmob::draw(int percentage, const char* what) {
  const int drawn = world().random().range(0, 100);
  const bool passes = drawn <= percentage;
  note("%s draw %d against %d: %s", what, drawn, percentage, passes ? "pass" : "fail");
  return passes;
}

// Only one of the two branches may read args, since a va_list cannot be read twice without a copy.
// In the fallback, text beyond 255 characters is cut off, and a formatting error logs nothing.
void ZarnelAdmob::note(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (log_) {
    log_->recordv(format, args);
  } else {
    char text[256];
    if (std::vsnprintf(text, sizeof text, format, args) >= 0)
      engine::logInfo("%s%s", engine::AdEventLog::kPrefix, text);
  }
  va_end(args);
}

// ---- Interstitials ------------------------------------------------------------------------------

void ZarnelAdmob::ShowInterstitial(float time, CallbackFunc action, bool bForce) {
  // With no network nothing could ever be shown, so the caller need not wait for the show time.
  if (!hasNetwork_) {
    note("interstitial request without a network; its action runs now");
    if (action) action();
    return;
  }
  const float t = now();
  // With the last stamp at 100 s, a request at 110 s has its action run at once, while one at 115
  // s is scheduled. The initial stamp of -100 lets the first request through even at clock 0.
  // bForce skips this test.
  if (!bForce && t - shared().LastInterstitialAdClosedTime < kCoolDownSeconds) {
    note("interstitial request inside the cool-down (%.1fs since the last); its action runs now",
         t - shared().LastInterstitialAdClosedTime);
    mOnInterstitialAdClosedFunc = nullptr;
    if (action) action();
    return;
  }
  if (bShowInterstitial) note("interstitial request replaces the one scheduled");
  // Nothing is shown from inside this call, even with time 0: the frame step starts the show once
  // the clock reaches fShowInterstitial.
  bShowInterstitial = true;
  fShowInterstitial = t + time;
  mOnInterstitialAdClosedFunc = std::move(action);
  note("interstitial scheduled in %.2fs%s", time, bForce ? " (forced)" : "");
}

// Called by the frame step when the scheduled time has come. Either an ad starts and its end event
// or the watchdog runs the action, or the action runs before this returns.
void ZarnelAdmob::ShowInterstitial() {
  // One full-screen ad at a time: over a rewarded video the caller goes on at once.
  if (rewardedUp_) {
    runPendingInterstitialAction("a rewarded video is on screen; no interstitial shown");
    return;
  }
  bool shown = false;
  // In Mix the second network is tried when AdMob has nothing loaded and also when AdMob's draw
  // fails; it then makes a draw of its own against the same percentage.
  switch (shared().s_mode) {
    case QvAdMode::Mix: shown = ShowInterstitial_Admob() || ShowInterstitial_VexaAds(); break;
    case QvAdMode::AdmobOnly: shown = ShowInterstitial_Admob(); break;
    case QvAdMode::VexaAdOnly: shown = ShowInterstitial_VexaAds(); break;
  }
  if (!shown) runPendingInterstitialAction("no interstitial shown");
}

// Numbers the show and starts the watchdog's clock. The watchdog is armed only if an action waits,
// since otherwise nobody has to be answered.
void ZarnelAdmob::interstitialShown(bool byAdmob) {
  ++interstitialShow_;
  interstitialByAdmob_ = byAdmob;
  interstitialUp_ = static_cast<bool>(mOnInterstitialAdClosedFunc);
  interstitialShownAt_ = now();
}

void ZarnelAdmob::runPendingInterstitialAction(const char* why) {
  // Cleared before the action runs, so that a finish event arriving later for the same show is
  // ignored.
  interstitialUp_ = false;
  // Emptied before the call: the action may itself ask for the next interstitial.
  CallbackFunc action = std::exchange(mOnInterstitialAdClosedFunc, nullptr);
  note("%s; %s", why, action ? "its action runs" : "no action pending");
  if (action) action();
}

bool ZarnelAdmob::ShowInterstitial_Admob() {
  if (interstitial && interstitial->isLoaded()) {
    // A failed draw keeps the loaded interstitial for a later request; nothing is loaded again.
    if (!draw(shared().s_showInterstitial, "admob interstitial")) return false;
    // The cool-down counts from the show already, and the closed handler stamps it again. If the
    // closed event never comes, the show time stands.
    shared().LastInterstitialAdClosedTime = now();
    note("admob interstitial shows");
    // Recorded before show(), so that an event raised during the show already finds its state in
    // place.
    interstitialShown(true);
    interstitial->show();
    return true;
  }
  // The flag is cleared because the request below replaces the pending retry; otherwise the frame
  // step could drop this load and start another.
  isSpotoLoadError = false;
  RequestInterstitial();
  return false;
}

bool ZarnelAdmob::ShowInterstitial_VexaAds() {
  QvVexaAds* ads = m_QvVexaAds.get();
  if (!ads || !ads->IsVideoAdReady()) return false;
  if (!draw(shared().s_showInterstitial, "vexa video")) return false;
  CallbackFunc onFinished;
  // This is the number interstitialShown will give if the video starts. If it is 5 and the
  // watchdog gives up on it, a finish arriving during show 6 does not match and leaves the newer
  // action alone.
  const std::uint32_t show = interstitialShow_ + 1;
  if (mOnInterstitialAdClosedFunc) {
    // The adapter may keep the callback longer than the mediator lives, so it captures a handle
    // that is checked on use instead of a raw pointer.
    engine::Handle<ZarnelAdmob> self(this);
    onFinished = [self, show] {
      ZarnelAdmob* mediator = self.get();
      // After the watchdog, a late end belongs to nobody.
      if (mediator && mediator->interstitialUp_ && mediator->interstitialShow_ == show)
        mediator->runPendingInterstitialAction("vexa video finished");
    };
  }
  note("vexa video shows as the interstitial");
  // The adapter's answer counts: a video that did not start must not hold the caller's action.
  if (!ads->ShowVideoAd(std::move(onFinished))) return false;
  interstitialShown(false);
  return true;
}

// Dropping the old object first also drops its handlers, so an ad that has been replaced can no
// longer answer. The new one is subscribed before its load starts, so no result is missed.
void ZarnelAdmob::RequestInterstitial() {
  interstitial.reset();
  if (!admob_) return;
  interstitial = admob_->createInterstitial(adInterstitialUnitId);
  subscribeInterstitial();
  interstitial->load(engine::AdRequest{});
}

// ---- Rewarded videos ----------------------------------------------------------------------------

bool ZarnelAdmob::ShowRewardVideoIfReady(OnCloseAdCallback closeCallback) {
  // Refusing here protects the running video: its callbacks are in the members that this request
  // would overwrite.
  if (rewardedUp_) {
    note("rewarded request while a rewarded video is on screen");
    return false;
  }
  if (!IsRewardVideoReady()) {
    // Nothing ready: ask for one, so that a video comes back once the network does, even after
    // the retries gave up.
    // A load that never answers counts as in flight for one retry period only.
    const bool inFlight = videoLoadInFlight_ && now() - lastLoadVideoTime < kRetrySeconds;
    // A load begun at 40 s holds back a new one at 60 s, but not from 70 s on. In VexaAdOnly no
    // load is asked for, because RequestRewardedVideo serves AdMob alone.
    if (shared().s_mode != QvAdMode::VexaAdOnly && !inFlight) RequestRewardedVideo();
    return false;
  }
  // AdMob reports the reward and the close as separate events, so both closures share this flag: a
  // reward followed by a close answers true, a close alone answers false. The second network gives
  // one result through m_OnCloseAdCallback. Both ways are prepared because the network is not
  // chosen yet; the one that starts clears the other's.
  auto bReward = std::make_shared<bool>(false);
  onRewardFunc = [bReward] { *bReward = true; };
  onCloseFunc = [bReward, closeCallback] {
    if (closeCallback) closeCallback(*bReward);
  };
  m_OnCloseAdCallback = [closeCallback](bool bSuccess) {
    if (closeCallback) closeCallback(bSuccess);
  };
  if (ShowRewardVideo()) return true;
  // Nothing started after all: no later event may answer for this request.
  onRewardFunc = nullptr;
  onCloseFunc = nullptr;
  m_OnCloseAdCallback = nullptr;
  note("rewarded video did not start");
  return false;
}

bool ZarnelAdmob::admobVideoReady() const { return rewardBasedVideo && rewardBasedVideo->isLoaded(); }

bool ZarnelAdmob::IsRewardVideoReady_VexaAds() const {
  QvVexaAds* ads = m_QvVexaAds.get();
  return ads && ads->IsRewardVideoReady();
}

// Only asks, without starting a load; CheckRewardVideoReady is the variant that also requests a
// missing AdMob video.
bool ZarnelAdmob::IsRewardVideoReady() const {
  switch (shared().s_mode) {
    case QvAdMode::Mix: return admobVideoReady() || IsRewardVideoReady_VexaAds();
    case QvAdMode::AdmobOnly: return admobVideoReady();
    case QvAdMode::VexaAdOnly: return IsRewardVideoReady_VexaAds();
  }
  return false;
}

// In Mix a missing AdMob video is requested even when the second network has one ready. The answer
// describes this moment and does not wait for the load.
bool ZarnelAdmob::CheckRewardVideoReady() {
  switch (shared().s_mode) {
    case QvAdMode::Mix:
      if (admobVideoReady()) return true;
      RequestRewardedVideo();
      return IsRewardVideoReady_VexaAds();
    case QvAdMode::AdmobOnly:
      if (admobVideoReady()) return true;
      RequestRewardedVideo();
      return false;
    case QvAdMode::VexaAdOnly: return IsRewardVideoReady_VexaAds();
  }
  return false;
}

// In Mix the AdMob attempt starts a load when it has nothing ready, so falling back to the second
// network also prepares AdMob for the next time.
bool ZarnelAdmob::ShowRewardVideo() {
  switch (shared().s_mode) {
    case QvAdMode::Mix: return ShowRewardVideo_Admob() || ShowRewardVideo_VexaAds();
    case QvAdMode::AdmobOnly: return ShowRewardVideo_Admob();
    case QvAdMode::VexaAdOnly: return ShowRewardVideo_VexaAds();
  }
  return false;
}

bool ZarnelAdmob::ShowRewardVideo_Admob() {
  if (!admobVideoReady()) {
    RequestRewardedVideo();
    return false;
  }
  // This request is AdMob's now; a stray result of the second network must not answer it.
  m_OnCloseAdCallback = nullptr;
  note("admob rewarded video shows");
  // The state is set before show(), so a close raised during the show clears rewardedUp_ and is
  // not overwritten afterwards.
  rewardedShown(true);
  rewardBasedVideo->show();
  return true;
}

// Unlike the interstitial's, this mark is set whether or not a callback waits, because it also
// blocks other full-screen requests while the video is up.
void ZarnelAdmob::rewardedShown(bool byAdmob) {
  ++rewardedShow_;
  rewardedUp_ = true;
  rewardedByAdmob_ = byAdmob;
  rewardedShownAt_ = now();
}

// For an AdMob video shown at 300 s and rewarded at 330 s whose close never comes, the callback
// hears true at 420 s: the reward flag lives on in onClose although onRewardFunc is dropped. At
// most one of the two callbacks is set, since the network that started cleared the other's.
void ZarnelAdmob::answerRewardedVideoWithoutItsEnd() {
  rewardedUp_ = false;
  // A reward heard before the close went missing is paid now; a close or finish that arrives
  // later finds nothing left to answer, so nothing is paid twice.
  CallbackFunc onClose = std::exchange(onCloseFunc, nullptr);
  onRewardFunc = nullptr;
  OnCloseAdCallback vexaClose = std::exchange(m_OnCloseAdCallback, nullptr);
  note("rewarded watchdog: no end event; %s",
       onClose || vexaClose ? "its callback is answered" : "nothing pending");
  if (onClose) {
    onClose();
    isVideoClosed = true;  // loads again as after a close
    // The next frame step writes the close time before it tests the reload delay, so the wait does
    // not count from an older close.
    updateVideoCloseTime = true;
  } else if (vexaClose) {
    vexaClose(false);  // the second network tells the result only with its finish
  }
}

bool ZarnelAdmob::ShowRewardVideo_VexaAds() {
  QvVexaAds* ads = m_QvVexaAds.get();
  if (!ads) return false;
  engine::Handle<ZarnelAdmob> self(this);
  // The number is taken before the start and becomes current in rewardedShown, which runs only if
  // the adapter reports a start; a failed start uses up no number.
  const std::uint32_t show = rewardedShow_ + 1;
  const bool started = ads->ShowRewardVideo([self, show](bool bSuccess, const std::string&) {
    ZarnelAdmob* mediator = self.get();
    // The finish of a show the watchdog gave up on must not end a newer video.
    if (!mediator || mediator->rewardedShow_ != show) return;
    // Cleared before the callback runs, so the callback may ask for the next rewarded video
    // without being refused.
    mediator->rewardedUp_ = false;
    if (OnCloseAdCallback callback = std::exchange(mediator->m_OnCloseAdCallback, nullptr))
      callback(bSuccess);
  });
  if (started) {
    // This request is the second network's now; a stray AdMob close must not answer it.
    onRewardFunc = nullptr;
    onCloseFunc = nullptr;
    rewardedShown(false);
    note("vexa rewarded video shows");
  }
  return started;
}

// Settles every reason to load in one place: both flags are cleared and both times stamped, even
// without AdMob, so the frame step does not repeat the request. lastLoadVideoTime also starts the
// period in which the load counts as in flight.
void ZarnelAdmob::RequestRewardedVideo() {
  isVideoLoadError = false;
  lastLoadVideoTime = now();
  isVideoClosed = false;
  lastVideoCloseTime = now();
  if (!rewardBasedVideo) return;
  videoLoadInFlight_ = true;
  rewardBasedVideo->load(engine::AdRequest{}, adRewardVideoUnitId);
}

// ---- The banner ---------------------------------------------------------------------------------

void ZarnelAdmob::RequestBanner() {
  // The old banner goes before the draw, so a failed draw leaves no banner at all.
  bannerView.reset();
  // Without the service there is nothing to draw for, and the world's random numbers stay untouched.
  if (!admob_) return;
  if (!draw(shared().s_showAdBar, "banner")) return;
  bannerView = admob_->createBanner(adBarUnitId, engine::AdSize::standardBanner(), m_barPostion);
  subscribeBanner();
  bannerView->load(engine::AdRequest{});
}

void ZarnelAdmob::ShowBanner() {
  if (bannerView) bannerView->show();
}

void ZarnelAdmob::HideBanner() {
  if (bannerView) bannerView->hide();
}

// ---- AdMob events -------------------------------------------------------------------------------

void ZarnelAdmob::subscribeBanner() {
  // Capturing this is enough here because the mediator owns the banner and destroys it in
  // onDestroy; the same holds for the interstitial.
  engine::AdmobAdEvents& on = bannerView->events();
  on.loaded = [this] { HandleOnAdLoaded(); };
  on.failedToLoad = [this](std::string_view message) { HandleOnAdFailedToLoad(message); };
  on.opening = [this] { HandleOnAdOpened(); };
  on.closed = [this] { HandleOnAdClosed(); };
  on.leavingApplication = [this] { HandleOnAdLeavingApplication(); };
}

void ZarnelAdmob::subscribeInterstitial() {
  engine::AdmobAdEvents& on = interstitial->events();
  on.loaded = [this] { HandleOnInterstitialAdLoaded(); };
  on.failedToLoad = [this](std::string_view message) { HandleOnInterstitialAdFailedToLoad(message); };
  on.opening = [this] { HandleOnInterstitialAdOpened(); };
  on.closed = [this] { HandleOnInterstitialAdClosed(); };
  on.leavingApplication = [this] { HandleOnInterstitialAdLeavingApplication(); };
}

// This object outlives the mediator, so each handler set here relies on onDestroy to clear it.
// Assigning them again replaces the handlers of an earlier mediator.
void ZarnelAdmob::subscribeRewardedVideo() {
  engine::AdmobAdEvents& on = rewardBasedVideo->events();
  on.loaded = [this] { HandleRewardBasedVideoLoaded(); };
  on.failedToLoad = [this](std::string_view message) { HandleRewardBasedVideoFailedToLoad(message); };
  on.opening = [this] { HandleRewardBasedVideoOpened(); };
  on.started = [this] { HandleRewardBasedVideoStarted(); };
  on.rewarded = [this] { HandleRewardBasedVideoRewarded(); };
  on.closed = [this] { HandleRewardBasedVideoClosed(); };
  on.leavingApplication = [this] { HandleRewardBasedVideoLeftApplication(); };
}

void ZarnelAdmob::HandleOnAdLoaded() {
  isBarLoadError = false;
  updateLastLoadBarTime = true;
  barFailedCount = 0;
  // The wish is checked when the load ends, because it may have changed while the banner was
  // loading.
  if (!shared().sbBarStatus && bannerView) bannerView->hide();
}

void ZarnelAdmob::HandleOnAdFailedToLoad(std::string_view) {
  isBarLoadError = true;
  updateLastLoadBarTime = true;
  // Counts failures in a row, as a successful load sets it back to 0; the frame step compares it
  // with kMaxRetriedFailures.
  ++barFailedCount;
}

void ZarnelAdmob::HandleOnAdOpened() {}

void ZarnelAdmob::HandleOnAdClosed() {}

void ZarnelAdmob::HandleOnAdLeavingApplication() { bannerView.reset(); }

void ZarnelAdmob::HandleOnInterstitialAdLoaded() {
  isSpotoLoadError = false;
  updateLastLoadSpotTime = true;
  spotFailedCount = 0;
}

void ZarnelAdmob::HandleOnInterstitialAdFailedToLoad(std::string_view) {
  isSpotoLoadError = true;
  updateLastLoadSpotTime = true;
  ++spotFailedCount;
}

void ZarnelAdmob::HandleOnInterstitialAdOpened() {}

void ZarnelAdmob::HandleOnInterstitialAdClosed() {
  // Stamped before the action runs, so an unforced request made from inside it already falls under
  // the cool-down: after a close at 500 s, such requests run their action at once until 515 s.
  shared().LastInterstitialAdClosedTime = now();
  runPendingInterstitialAction("admob interstitial closed");
  RequestInterstitial();
}

void ZarnelAdmob::HandleOnInterstitialAdLeavingApplication() {
  // Its closed event dies with it, so the caller's action runs now instead of never.
  interstitial.reset();
  runPendingInterstitialAction("admob interstitial left the application");
}

void ZarnelAdmob::HandleRewardBasedVideoLoaded() {
  videoLoadInFlight_ = false;
  isVideoLoadError = false;
  updateLastLoadVideoTime = true;
  videoFailedCount = 0;
}

void ZarnelAdmob::HandleRewardBasedVideoFailedToLoad(std::string_view) {
  // Without this, a request made soon after the failure would take the load as still running and
  // not ask for a new one.
  videoLoadInFlight_ = false;
  isVideoLoadError = true;
  updateLastLoadVideoTime = true;
  ++videoFailedCount;
}

void ZarnelAdmob::HandleRewardBasedVideoOpened() {}

void ZarnelAdmob::HandleRewardBasedVideoStarted() {}

void ZarnelAdmob::HandleRewardBasedVideoRewarded() {
  // Only marks the reward; the caller hears of it with the close, or from the watchdog if the
  // close is missing.
  if (onRewardFunc) onRewardFunc();
}

void ZarnelAdmob::HandleRewardBasedVideoClosed() {
  // Emptied before the call, so that a repeated close reaches nobody and a request made from
  // inside the callback keeps its own.
  CallbackFunc onClose = std::exchange(onCloseFunc, nullptr);
  onRewardFunc = nullptr;
  // When the second network's video is up, rewardedUp_ stays set so that its watchdog keeps
  // running. Its start has already emptied onCloseFunc, so this close answers nobody.
  if (rewardedUp_ && !rewardedByAdmob_) {
    note("admob rewarded close over the second network's video; that video stays pending");
  } else {
    rewardedUp_ = false;
  }
  if (onClose) onClose();
  // Set after the callback, because a request made inside it may have cleared the flag. The reload
  // follows kVideoReloadSeconds after the next frame step's stamp.
  isVideoClosed = true;
  updateVideoCloseTime = true;
}

void ZarnelAdmob::HandleRewardBasedVideoLeftApplication() {}

// ---- State --------------------------------------------------------------------------------------

ZarnelAdmob::Description ZarnelAdmob::Describe(engine::World& world) {
  Description d;
  // These values come from Shared and are valid without a mediator; the remaining fields keep
  // their defaults if the return below is taken.
  d.mode = state(world).s_mode;
  d.requireConfig = state(world).requireConfig;
  d.showAdBar = state(world).s_showAdBar;
  d.showInterstitial = state(world).s_showInterstitial;
  d.showVideo = state(world).s_showVideo;
  d.barWanted = state(world).sbBarStatus;
  d.lastInterstitialClosed = state(world).LastInterstitialAdClosedTime;
  d.videoCheckCount = state(world).VideoCheckCount;
  const ZarnelAdmob* m = Instance(world);
  if (!m) return d;
  d.alive = true;
  d.admob = m->admob_ != nullptr;
  const QvVexaAds* ads = m->m_QvVexaAds.get();
  d.vexa = ads && ads->initialised();
  d.paid = m->isPaidVersion;
  d.interstitialScheduled = m->bShowInterstitial;
  d.interstitialDue = m->fShowInterstitial;
  d.interstitialActionPending = static_cast<bool>(m->mOnInterstitialAdClosedFunc);
  d.banner = m->bannerView != nullptr;
  d.interstitial = m->interstitial != nullptr;
  d.interstitialLoaded = m->interstitial && m->interstitial->isLoaded();
  d.rewardedLoaded = m->admobVideoReady();
  // Either callback counts: before a network is chosen both are set, and after the start only the
  // one of the network that shows.
  d.rewardCallbacksPending = m->onCloseFunc || m->m_OnCloseAdCallback;
  d.vexaVideoReady = ads && ads->IsVideoAdReady();
  d.vexaRewardReady = ads && ads->IsRewardVideoReady();
  // Retry is filled by position (flag, stamp request, time, count), so changing the order of its
  // fields means changing these lines too.
  d.bannerLoad = {m->isBarLoadError, m->updateLastLoadBarTime, m->lastLoadBarTime, m->barFailedCount};
  d.videoLoad = {m->isVideoLoadError, m->updateLastLoadVideoTime, m->lastLoadVideoTime, m->videoFailedCount};
  d.interstitialLoad = {m->isSpotoLoadError, m->updateLastLoadSpotTime, m->lastLoadSpotTime,
                        m->spotFailedCount};
  // The last value is a fixed 0, since closes have no failure count.
  d.videoClosed = {m->isVideoClosed, m->updateVideoCloseTime, m->lastVideoCloseTime, 0};
  return d;
}

}  // namespace hunt
