/*
 * Imitates the AdMob service with timed events instead of real ads. Each initialise, load or show
 * request logs itself and queues events; deliverDueEvents later takes those that are due, changes
 * the ad's state and calls the subscriber. Loading and Showing are set at the request itself,
 * while Loaded, Failed and the return to Idle wait for delivery. The ad objects share the base
 * Target, which enters itself in targets_ when made and leaves it when destroyed, and events refer
 * to ads by id. Ads keep a reference to the service, so they must be destroyed before it.
 */
#include "adsdk/SimulatedAdmob.h"

#include <algorithm>
#include <string>
#include <utility>

#include "adsdk/AdEventLog.h"
#include "core/World.h"

namespace engine {

// What every simulated ad object shares; the service keeps them by id so that an event for an
// object destroyed meanwhile finds nothing and is dropped.
class SimulatedAdmob::Target {
 public:
  // adopt() runs in the body, not earlier, because it reads ad and writes id, and the initialiser
  // of id would otherwise overwrite the number it gives.
  Target(SimulatedAdmob& sdk, Ad ad, std::string unitId) : sdk(sdk), ad(ad), unitId(std::move(unitId)) {
    sdk.adopt(*this);
  }
  virtual ~Target() { sdk.forget(*this); }
  // Not copyable: targets_ holds the address of each object, and a copy would share its id without
  // being listed.
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  SimulatedAdmob& sdk;
  Ad ad;
  std::string unitId;
  std::uint32_t id = 0;
  AdState state = AdState::Idle;
  // Used by banners only; set when the loaded event is acted on, and changed by hide() and show().
  bool visible = false;
  AdmobAdEvents events;
};

class SimulatedAdmob::Banner final : public Target, public AdmobBanner {
 public:
  Banner(SimulatedAdmob& sdk, std::string unitId, AdPosition position)
      : Target(sdk, Ad::Banner, std::move(unitId)), position(position) {}
  // The qualified name is needed because this method hides the base's field of the same name.
  AdmobAdEvents& events() override { return Target::events; }
  void load(const AdRequest&) override { sdk.startLoad(*this); }
  void hide() override {
    visible = false;
    sdk.log_.record("admob banner %u hidden", id);
  }
  void show() override {
    // Before the load has finished this leaves the banner hidden; delivery of the loaded event
    // then makes it visible.
    visible = state == AdState::Loaded;
    sdk.log_.record("admob banner %u shown%s", id, visible ? "" : " (not loaded yet)");
  }
  void setPosition(AdPosition at) override { position = at; }

  AdPosition position;
};

class SimulatedAdmob::Interstitial final : public Target, public AdmobInterstitial {
 public:
  Interstitial(SimulatedAdmob& sdk, std::string unitId) : Target(sdk, Ad::Interstitial, std::move(unitId)) {}
  AdmobAdEvents& events() override { return Target::events; }
  void load(const AdRequest&) override { sdk.startLoad(*this); }
  bool isLoaded() const override { return state == AdState::Loaded; }
  void show() override { sdk.startShow(*this); }
};

class SimulatedAdmob::Rewarded final : public Target, public AdmobRewardedVideo {
 public:
  // The unit id starts empty, because callers name the unit with each load rather than when the
  // object is made.
  explicit Rewarded(SimulatedAdmob& sdk) : Target(sdk, Ad::Rewarded, {}) {}
  AdmobAdEvents& events() override { return Target::events; }
  void load(const AdRequest&, const std::string& unit) override {
    unitId = unit;
    sdk.startLoad(*this);
  }
  bool isLoaded() const override { return state == AdState::Loaded; }
  void show() override { sdk.startShow(*this); }
};

// Making rewarded_ calls adopt(), which appends to targets_, so targets_ must already be
// constructed by then and must be destroyed after rewarded_, whose destructor calls forget().
SimulatedAdmob::SimulatedAdmob(const World& world, AdEventLog& log)
    : SimulatedNetwork(world, log, "admob", kDefaultLoadSeconds),
      rewarded_(std::make_unique<Rewarded>(*this)) {}

SimulatedAdmob::~SimulatedAdmob() = default;

// ---- The service --------------------------------------------------------------------------------

void SimulatedAdmob::initialize(std::function<void()> onComplete) {
  // Only one callback is kept: a second call before delivery replaces the first, and both queued
  // events would then run the newer one.
  onInitialized_ = std::move(onComplete);
  log_.record("admob initialise");
  queue_.push(kindOf(Ad::Sdk, Event::Initialized), 0, 0.0f);
}

std::unique_ptr<AdmobBanner> SimulatedAdmob::createBanner(const std::string& unitId, AdSize size,
                                                          AdPosition position) {
  // The size is logged but not kept, as nothing is drawn.
  auto banner = std::make_unique<Banner>(*this, unitId, position);
  log_.record("admob banner %u created (unit %s, %dx%d)", banner->id, AdEventLog::masked(unitId).c_str(),
              size.width, size.height);
  return banner;
}

std::unique_ptr<AdmobInterstitial> SimulatedAdmob::createInterstitial(const std::string& unitId) {
  auto interstitial = std::make_unique<Interstitial>(*this, unitId);
  log_.record("admob interstitial %u created (unit %s)", interstitial->id,
              AdEventLog::masked(unitId).c_str());
  return interstitial;
}

AdmobRewardedVideo& SimulatedAdmob::rewardedVideo() { return *rewarded_; }

void SimulatedAdmob::adopt(Target& target) {
  // The single rewarded video has the fixed id 0. The others take rising numbers, so a late event
  // for a destroyed ad does not reach a newer one.
  target.id = target.ad == Ad::Rewarded ? 0 : nextId_++;
  targets_.push_back(&target);
}

void SimulatedAdmob::forget(Target& target) {
  // The rewarded video goes only when the service does, so its end is not logged as that of an ad.
  if (target.ad != Ad::Rewarded) log_.record("admob %s %u destroyed", toString(target.ad), target.id);
  std::erase(targets_, &target);
}

SimulatedAdmob::Target* SimulatedAdmob::find(std::uint32_t id) const {
  for (Target* target : targets_) {
    if (target->id == id) return target;
  }
  return nullptr;
}

void SimulatedAdmob::queue(Target& target, Event event, float delaySeconds) {
  queue_.push(kindOf(target.ad, event), target.id, delaySeconds);
}

void SimulatedAdmob::startLoad(Target& target) {
  // A load already under way answers for this request too, so repeated requests do not pile up.
  if (target.state == AdState::Loading) {
    log_.record("admob %s %u load requested while loading; the first answers", toString(target.ad),
                target.id);
    return;
  }
  if (target.state == AdState::Showing) {
    log_.record("admob %s %u load refused while showing", toString(target.ad), target.id);
    return;
  }
  // The outcome is settled here, so changing the fill setting does not alter a load under way.
  // With fill off takeLoadFailure() is not called, which leaves a requested failure for a load
  // that would otherwise fill.
  const bool fills = fill_ && !queue_.takeLoadFailure();
  // An ad that is already loaded may be loaded again; isLoaded() is then false until the new
  // result is delivered.
  target.state = AdState::Loading;
  log_.record("admob %s %u load requested (unit %s, %s in %.2fs)", toString(target.ad), target.id,
              AdEventLog::masked(target.unitId).c_str(), fills ? "fill" : "no fill", loadSeconds_);
  queue(target, fills ? Event::Loaded : Event::FailedToLoad, loadSeconds_);
}

void SimulatedAdmob::startShow(Target& target) {
  if (target.state != AdState::Loaded) {
    log_.record("admob %s %u show ignored: %s", toString(target.ad), target.id, toString(target.state));
    return;
  }
  // One full-screen ad at a time, as the real service does.
  for (const Target* other : targets_) {
    if (other != &target && other->ad != Ad::Banner && other->state == AdState::Showing) {
      log_.record("admob %s %u show refused: %s %u is on screen", toString(target.ad), target.id,
                  toString(other->ad), other->id);
      return;
    }
  }
  // Set at once, not when the opening event arrives, so that a second show in the same frame is
  // already refused.
  target.state = AdState::Showing;
  queue(target, Event::Opening, 0.0f);
  if (target.ad == Ad::Interstitial) {
    log_.record("admob interstitial %u shown for %.2fs", target.id, interstitialSeconds_);
    queue(target, Event::Closed, interstitialSeconds_);
    return;
  }
  queue(target, Event::Started, 0.0f);
  if (outcome_ == RewardOutcome::Earn) {
    log_.record("admob rewarded video shown for %.2fs, earns", rewardedSeconds_);
    // Both events fall due at the same moment. The reward is queued first because subscribers are
    // promised it before the closed event.
    queue(target, Event::Rewarded, rewardedSeconds_);
    queue(target, Event::Closed, rewardedSeconds_);
  } else {
    log_.record("admob rewarded video shown, closed early after %.2fs", rewardedSeconds_ * 0.5f);
    // Closing early means half the set length and no rewarded event: with 10 seconds set, the
    // video closes after 5.
    queue(target, Event::Closed, rewardedSeconds_ * 0.5f);
  }
}

void SimulatedAdmob::leaveApplicationThroughShownAd() {
  // Banners need no test here, because only startShow sets Showing and banners do not call it.
  for (Target* target : targets_) {
    if (target->state != AdState::Showing) continue;
    log_.record("admob %s %u: the user leaves the application through it", toString(target->ad), target->id);
    queue(*target, Event::LeftApplication, 0.0f);
    queue(*target, Event::Closed, 0.0f);
    return;
  }
  log_.record("admob: no ad on screen to leave through");
}

bool SimulatedAdmob::closeShownAd() {
  for (Target* target : targets_) {
    if (target->ad == Ad::Banner || target->state != AdState::Showing) continue;
    // Cancelling the queued reward is what makes an early close unearned. Nothing is cancelled
    // when the reward has already left the queue or the outcome was to close early, and the log
    // then mentions no lost reward.
    const bool unearned =
        target->ad == Ad::Rewarded && queue_.cancel(kindOf(Ad::Rewarded, Event::Rewarded), target->id) > 0;
    // The ad stays in Showing until the closed event is delivered, so a second call before then
    // still finds it and returns true.
    const bool early = queue_.bringForward(kindOf(target->ad, Event::Closed), target->id) > 0;
    if (target->ad == Ad::Interstitial) {
      log_.record("admob interstitial %u closed by the user%s", target->id,
                  early ? "" : " (its end was already due)");
    } else {
      log_.record("admob rewarded video closed by the user%s", unearned ? " before its end: no reward"
                                                               : early  ? " before its end"
                                                                        : " (its end was already due)");
    }
    return true;
  }
  log_.record("admob: no full-screen ad on screen to close");
  return false;
}

// ---- Delivery -----------------------------------------------------------------------------------

void SimulatedAdmob::deliverDueEvents() {
  // due_ is a member that is handed to takeDue on each call, so a handler must not call
  // deliverDueEvents itself while the list is being walked.
  queue_.takeDue(due_);
  // By index: a handler may queue more events, which wait for a later frame.
  for (std::size_t i = 0; i < due_.size(); ++i) deliver(due_[i]);
}

void SimulatedAdmob::deliver(const SimulatedEventQueue::Event& queued) {
  // The kind is the ad's value times 8 plus the event's, so 19 means ad 2 and event 3. Event
  // values must stay below 8, or they would run into the next ad's kinds.
  const auto ad = static_cast<Ad>(queued.kind / 8);
  const auto event = static_cast<Event>(queued.kind % 8);
  // A held event is acted on at its time and heard once released; a lost one is acted on only.
  const bool heard = !queued.lost && !queued.heldBack();
  const char* how = queued.lost ? " lost on its way to the app"
                    : !heard    ? " held back from the app until the scene changes"
                                : "";
  // Handled before the lookup: service events carry target 0, which is also the rewarded video's
  // id.
  if (ad == Ad::Sdk) {
    initialized_ = true;
    log_.record("admob initialised%s", how);
    if (!heard) return;
    // Called through a copy, so that the callback may call initialize() again and replace
    // onInitialized_ while it runs.
    if (std::function<void()> done = onInitialized_) done();
    return;
  }
  Target* target = find(queued.target);
  if (!target) {
    log_.record("admob %s %u %s dropped: the ad is gone", toString(ad), queued.target, toString(event));
    return;
  }
  // Acted on once: a released held event must not end or load the ad showing or loading now.
  if (!queued.acted) {
    // The state changes before the subscriber is called, so a loaded handler sees isLoaded() true
    // and can show the ad, and a closed handler can start the next load, which startLoad refuses
    // while Showing.
    switch (event) {
      case Event::Loaded:
        target->state = AdState::Loaded;
        if (ad == Ad::Banner) target->visible = true;  // a loaded banner shows by itself
        break;
      case Event::FailedToLoad: target->state = AdState::Failed; break;
      case Event::Closed:
        // A further closed event can arrive after the ad has begun loading again; the test keeps
        // it from resetting that state to Idle.
        if (target->state == AdState::Showing) target->state = AdState::Idle;
        break;
      default: break;
    }
  }
  // Logged before the call, since target may no longer exist once the handler returns.
  log_.record("admob %s %u %s%s", toString(ad), target->id, toString(event), how);
  if (!heard) return;
  // Copied before the call: the handler may destroy the ad object and its subscriptions.
  const AdmobAdEvents& on = target->events;
  switch (event) {
    case Event::Loaded:
      if (auto f = on.loaded) f();
      break;
    case Event::FailedToLoad:
      if (auto f = on.failedToLoad) f(fill_ ? "internal error" : "no fill");
      break;
    case Event::Opening:
      if (auto f = on.opening) f();
      break;
    case Event::Started:
      if (auto f = on.started) f();
      break;
    case Event::Rewarded:
      if (auto f = on.rewarded) f();
      break;
    case Event::Closed:
      if (auto f = on.closed) f();
      break;
    case Event::LeftApplication:
      if (auto f = on.leavingApplication) f();
      break;
    case Event::Initialized: break;
  }
}

// ---- Settings and faults ------------------------------------------------------------------------

void SimulatedAdmob::setInterstitialSeconds(float seconds) {
  // Negative lengths become 0. The value is read when a show starts, so an interstitial already on
  // screen keeps its end time.
  interstitialSeconds_ = std::max(0.0f, seconds);
  log_.record("admob interstitial seconds %.2f", interstitialSeconds_);
}

void SimulatedAdmob::setRewardedSeconds(float seconds) {
  rewardedSeconds_ = std::max(0.0f, seconds);
  log_.record("admob rewarded seconds %.2f", rewardedSeconds_);
}

void SimulatedAdmob::setRewardOutcome(RewardOutcome outcome) {
  // Read only by startShow, so a video already showing keeps the outcome it began with.
  outcome_ = outcome;
  log_.record("admob reward %s", toString(outcome));
}

void SimulatedAdmob::repeatNext(Ad ad, Event event, int extraDeliveries) {
  // No ad id is passed, so the request concerns an event of this kind from whichever object of
  // that ad type has it.
  repeatNextOf(kindOf(ad, event), extraDeliveries, std::string(toString(ad)) + " " + toString(event));
}

void SimulatedAdmob::holdNextUntilSceneChange(Ad ad, Event event) {
  holdNextOf(kindOf(ad, event), std::string(toString(ad)) + " " + toString(event));
}

void SimulatedAdmob::dropNext(Ad ad, Event event) {
  dropNextOf(kindOf(ad, event), std::string(toString(ad)) + " " + toString(event));
}

SimulatedAdmob::Description SimulatedAdmob::describe() const {
  Description d;
  describeShared(d);
  d.initialized = initialized_;
  d.interstitialSeconds = interstitialSeconds_;
  d.rewardedSeconds = rewardedSeconds_;
  d.rewardOutcome = outcome_;
  // With several banners or interstitials alive, all are counted, but the state reported is that
  // of the newest, because targets_ keeps the order of creation.
  for (const Target* target : targets_) {
    if (target->ad == Ad::Banner) {
      ++d.banners;
      d.bannerState = target->state;
      d.bannerVisible = target->visible;
    } else if (target->ad == Ad::Interstitial) {
      ++d.interstitials;
      d.interstitialState = target->state;
    }
  }
  d.rewardedState = rewarded_->state;
  return d;
}

std::optional<SimulatedAdmob::Ad> SimulatedAdmob::adNamed(std::string_view word) {
  // The service itself is left out, so the word "service" finds nothing.
  for (Ad ad : {Ad::Banner, Ad::Interstitial, Ad::Rewarded}) {
    if (word == toString(ad)) return ad;
  }
  return std::nullopt;
}

std::optional<SimulatedAdmob::Event> SimulatedAdmob::eventNamed(std::string_view word) {
  // These are single words, so two differ from what toString gives: "failed" for "failed to load"
  // and "left" for "left application". Initialized has no word and cannot be named.
  static constexpr std::pair<const char*, Event> kWords[] = {
      {"loaded", Event::Loaded},       {"failed", Event::FailedToLoad}, {"opening", Event::Opening},
      {"started", Event::Started},     {"rewarded", Event::Rewarded},   {"closed", Event::Closed},
      {"left", Event::LeftApplication}};
  for (const auto& [name, event] : kWords) {
    if (word == name) return event;
  }
  return std::nullopt;
}

const char* SimulatedAdmob::toString(Ad ad) {
  switch (ad) {
    case Ad::Sdk: return "service";
    case Ad::Banner: return "banner";
    case Ad::Interstitial: return "interstitial";
    case Ad::Rewarded: return "rewarded";
  }
  // Reached only by a value outside the enum, which is possible because deliver() casts plain
  // numbers to Ad and Event.
  return "?";
}

const char* SimulatedAdmob::toString(Event event) {
  switch (event) {
    case Event::Initialized: return "initialized";
    case Event::Loaded: return "loaded";
    case Event::FailedToLoad: return "failed to load";
    case Event::Opening: return "opening";
    case Event::Started: return "started";
    case Event::Rewarded: return "rewarded";
    case Event::Closed: return "closed";
    case Event::LeftApplication: return "left application";
  }
  return "?";
}

const char* SimulatedAdmob::toString(AdState state) {
  switch (state) {
    case AdState::Idle: return "idle";
    case AdState::Loading: return "loading";
    case AdState::Loaded: return "loaded";
    case AdState::Failed: return "failed";
    case AdState::Showing: return "showing";
  }
  return "?";
}

const char* SimulatedAdmob::toString(RewardOutcome outcome) {
  return outcome == RewardOutcome::Earn ? "earn" : "close-early";
}

}  // namespace engine
