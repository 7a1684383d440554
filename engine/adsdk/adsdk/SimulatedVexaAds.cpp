/*
 * Plays a video ad network by queueing its answers and acting on them in later frames. initialize
 * starts a load for each placement, a delivered Ready makes the placement showable, show queues
 * the events of one showing, and the delivered Finish starts the next load. placements_ holds the
 * stage each placement is in, and loadPending_ tells whether its load still awaits an answer, so
 * repeated answers do not change the state twice. Nothing moves on unless deliverDueEvents keeps
 * being called, and state changes come before the listeners are told.
 */
#include "adsdk/SimulatedVexaAds.h"

#include <algorithm>
#include <utility>

#include "adsdk/AdEventLog.h"
#include "core/World.h"

namespace engine {

namespace {
// Error details ride in the event's detail field.
enum ErrorDetail : int { kNoFill = 0, kNotReady = 1, kShowFailed = 2 };

const char* errorText(int detail) {
  switch (detail) {
    case kNoFill: return "no fill";
    case kNotReady: return "placement not ready";
    default: return "show failed";
  }
}
}  // namespace

const char* toString(VexaShowResult result) {
  switch (result) {
    case VexaShowResult::Failed: return "Failed";
    case VexaShowResult::Skipped: return "Skipped";
    case VexaShowResult::Finished: return "Finished";
  }
  return "?";
}

SimulatedVexaAds::SimulatedVexaAds(const World& world, AdEventLog& log)
    : SimulatedNetwork(world, log, "vexa", kDefaultLoadSeconds) {
  listeners_.reserve(4);
}

void SimulatedVexaAds::addListener(VexaAdsListener& listener) {
  // Adding a listener twice has no effect, so it is not told twice of one event.
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
    listeners_.push_back(&listener);
}

void SimulatedVexaAds::removeListener(VexaAdsListener& listener) {
  // Nulled rather than erased: a listener may leave while the listeners are being told.
  std::replace(listeners_.begin(), listeners_.end(), &listener, static_cast<VexaAdsListener*>(nullptr));
}

void SimulatedVexaAds::initialize(const std::string& gameId, bool liveAds) {
  log_.record("vexa initialise (game %s, %s ads)", AdEventLog::masked(gameId).c_str(),
              liveAds ? "live" : "test");
  // A second call is logged but keeps the first call's liveAds and starts nothing; loading again
  // here would queue a second answer for each placement.
  if (initialized_) return;
  initialized_ = true;
  liveAds_ = liveAds;
  for (std::uint32_t p = 0; p < kPlacements; ++p) startLoad(p, loadSeconds_);
}

std::uint32_t SimulatedVexaAds::indexOf(std::string_view placementId) {
  for (std::uint32_t p = 0; p < kPlacements; ++p) {
    if (placementId == placementName(p)) return p;
  }
  // This value lies outside the placement arrays, so callers must test for it before indexing.
  return kNoPlacement;
}

bool SimulatedVexaAds::isReady(std::string_view placementId) const {
  std::uint32_t p = indexOf(placementId);
  return p != kNoPlacement && placements_[p] == PlacementState::Ready;
}

bool SimulatedVexaAds::showing() const {
  return std::find(placements_.begin(), placements_.end(), PlacementState::Showing) != placements_.end();
}

void SimulatedVexaAds::startLoad(std::uint32_t placement, float delaySeconds) {
  // fill_ is tested first, so a load that fails for want of fill does not use up a requested
  // failure. Two failures asked for with the fill off are both still there for the loads that
  // start once it is on.
  const bool fills = fill_ && !queue_.takeLoadFailure();
  placements_[placement] = PlacementState::Loading;
  loadPending_[placement] = true;
  if (fills) {
    queue_.push(static_cast<int>(Event::Ready), placement, delaySeconds);
  } else {
    queue_.push(static_cast<int>(Event::Error), placement, delaySeconds, kNoFill);
  }
}

void SimulatedVexaAds::show(std::string_view placementId) {
  const std::uint32_t p = indexOf(placementId);
  const std::string name(placementId.substr(0, 32));
  // One full-screen ad at a time, as the real service does: a show while one is up is not ready.
  if (!initialized_ || p == kNoPlacement || placements_[p] != PlacementState::Ready || showing()) {
    log_.record("vexa show %s: %s, fails", name.c_str(), showing() ? "another ad is showing" : "not ready");
    queue_.push(static_cast<int>(Event::Error), p, 0.0f, kNotReady);
    queue_.push(static_cast<int>(Event::Finish), p, 0.0f, static_cast<int>(VexaShowResult::Failed));
    return;
  }
  placements_[p] = PlacementState::Showing;
  switch (result_) {
    case VexaShowResult::Failed:
      log_.record("vexa show %s: fails", name.c_str());
      // Pushed before the finish with the same zero delay, so without faults on either event the
      // listeners hear the reason first.
      queue_.push(static_cast<int>(Event::Error), p, 0.0f, kShowFailed);
      queue_.push(static_cast<int>(Event::Finish), p, 0.0f, static_cast<int>(VexaShowResult::Failed));
      break;
    case VexaShowResult::Skipped:
      log_.record("vexa show %s: skipped after %.2fs", name.c_str(), showSeconds_ * 0.5f);
      queue_.push(static_cast<int>(Event::Start), p, 0.0f);
      // With the default 15 seconds this finish is due after 7.5, while the start is due at once
      // and heard in a later frame.
      queue_.push(static_cast<int>(Event::Finish), p, showSeconds_ * 0.5f,
                  static_cast<int>(VexaShowResult::Skipped));
      break;
    case VexaShowResult::Finished:
      log_.record("vexa show %s: finishes after %.2fs", name.c_str(), showSeconds_);
      queue_.push(static_cast<int>(Event::Start), p, 0.0f);
      queue_.push(static_cast<int>(Event::Finish), p, showSeconds_,
                  static_cast<int>(VexaShowResult::Finished));
      break;
  }
}

bool SimulatedVexaAds::skipShownVideo() {
  for (std::uint32_t p = 0; p < kPlacements; ++p) {
    if (placements_[p] != PlacementState::Showing) continue;
    // Only a finish still to come is the skip's; a failed show has its finish due already.
    const bool early = queue_.bringForward(static_cast<int>(Event::Finish), p,
                                           static_cast<int>(VexaShowResult::Skipped)) > 0;
    log_.record("vexa %s skipped by the user%s", placementName(p), early ? "" : " (its end was already due)");
    return true;
  }
  log_.record("vexa: no video on screen to skip");
  return false;
}

void SimulatedVexaAds::deliverDueEvents() {
  queue_.takeDue(due_);
  // Events queued by deliver or by a listener go into queue_, not due_, so they wait for a later
  // frame and this loop does not grow.
  for (std::size_t i = 0; i < due_.size(); ++i) deliver(due_[i]);
  // Nulls go only after the last event has been told, when tellListeners is no longer indexing the
  // list.
  std::erase(listeners_, nullptr);
}

template <class Call>
void SimulatedVexaAds::tellListeners(Call call) {
  // By index: a listener may add or remove listeners while being told.
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    // The size is read again on each turn, so a listener added during the telling also hears the
    // event under way, while one just removed is null and skipped.
    if (VexaAdsListener* listener = listeners_[i]) call(*listener);
  }
}

void SimulatedVexaAds::deliver(const SimulatedEventQueue::Event& event) {
  const std::uint32_t p = event.target;
  const bool known = p < kPlacements;
  const char* name = known ? placementName(p) : "unknown";
  // A lost event still moves the network's own state; only the listeners miss it. A held one
  // moves it at its time and is heard once released; it is acted on only the first time.
  const bool act = !event.acted;
  const bool heard = !event.lost && !event.heldBack();
  const char* how = event.lost ? " (lost on its way to the app)"
                    : !heard   ? " (held back from the app until the scene changes)"
                               : "";
  switch (static_cast<Event>(event.kind)) {
    case Event::Ready:
      if (!known) return;
      // A repeated answer to a load that has already been answered changes nothing.
      if (act && std::exchange(loadPending_[p], false)) placements_[p] = PlacementState::Ready;
      log_.record("vexa %s ready%s", name, how);
      if (heard) tellListeners([name](VexaAdsListener& l) { l.onVexaAdsReady(name); });
      break;
    case Event::Error: {
      const char* text = errorText(event.detail);
      log_.record("vexa %s error: %s%s", name, text, how);
      // A placement without fill tries again by itself, as the network does.
      if (act && event.detail == kNoFill && known && std::exchange(loadPending_[p], false)) {
        // The state stays Loading with no answer pending, which is what Retry checks for. With the
        // default times and the fill off, an error is due 1 second into the load, the retry 10
        // seconds after the error is delivered, and the next answer 1 second after the retry.
        queue_.push(static_cast<int>(Event::Retry), p, kNoFillRetrySeconds);
      }
      if (heard) tellListeners([text](VexaAdsListener& l) { l.onVexaAdsError(text); });
      break;
    }
    // A second Retry would find loadPending_ set by the first and start nothing.
    case Event::Retry:
      // The network's own, so never lost nor held.
      if (known && placements_[p] == PlacementState::Loading && !loadPending_[p]) startLoad(p, loadSeconds_);
      break;
    case Event::Start:
      log_.record("vexa %s started%s", name, how);
      if (heard) tellListeners([name](VexaAdsListener& l) { l.onVexaAdsStart(name); });
      break;
    case Event::Finish: {
      const auto result = static_cast<VexaShowResult>(event.detail);
      log_.record("vexa %s finished: %s%s", name, engine::toString(result), how);
      // startLoad leaves Showing, so the second copy of a repeated finish does not load again. It
      // runs before the telling: a listener hearing a finish on its time finds the placement
      // Loading, and a show from inside that callback fails as not ready.
      if (act && known && placements_[p] == PlacementState::Showing) startLoad(p, loadSeconds_);
      if (heard) tellListeners([name, result](VexaAdsListener& l) { l.onVexaAdsFinish(name, result); });
      break;
    }
  }
}

void SimulatedVexaAds::setShowSeconds(float seconds) {
  // A show already under way keeps the finish time it was queued with.
  showSeconds_ = std::max(0.0f, seconds);
  log_.record("vexa show seconds %.2f", showSeconds_);
}

void SimulatedVexaAds::setResult(VexaShowResult result) {
  // Read when show is called, so a video on screen keeps the outcome already queued for it.
  result_ = result;
  log_.record("vexa result %s", engine::toString(result));
}

void SimulatedVexaAds::repeatNext(Event event, int extraDeliveries) {
  repeatNextOf(static_cast<int>(event), extraDeliveries, toString(event));
}

void SimulatedVexaAds::holdNextUntilSceneChange(Event event) {
  holdNextOf(static_cast<int>(event), toString(event));
}

void SimulatedVexaAds::dropNext(Event event) { dropNextOf(static_cast<int>(event), toString(event)); }

SimulatedVexaAds::Description SimulatedVexaAds::describe() const {
  Description d;
  describeShared(d);
  d.supported = supported_;
  d.initialized = initialized_;
  d.liveAds = liveAds_;
  d.showSeconds = showSeconds_;
  d.result = result_;
  d.placements = placements_;
  // Skips the nulls that removeListener leaves in place until the next delivery.
  d.listeners = static_cast<std::size_t>(std::count_if(
      listeners_.begin(), listeners_.end(), [](const VexaAdsListener* l) { return l != nullptr; }));
  return d;
}

std::optional<SimulatedVexaAds::Event> SimulatedVexaAds::eventNamed(std::string_view word) {
  // Retry is left out, so its word gives nullopt and no fault can be asked for it by name.
  for (Event event : {Event::Ready, Event::Error, Event::Start, Event::Finish}) {
    if (word == toString(event)) return event;
  }
  return std::nullopt;
}

const char* SimulatedVexaAds::placementName(std::size_t index) {
  // This order fixes the indices used in the placement arrays and as event targets: 0 is
  // kVideoPlacement, 1 is kRewardedPlacement. indexOf searches through it, so the two cannot
  // disagree.
  return index == 0 ? kVideoPlacement : index == 1 ? kRewardedPlacement : "unknown";
}

const char* SimulatedVexaAds::toString(Event event) {
  switch (event) {
    case Event::Ready: return "ready";
    case Event::Error: return "error";
    case Event::Start: return "start";
    case Event::Finish: return "finish";
    case Event::Retry: return "retry";
  }
  return "?";
}

const char* SimulatedVexaAds::toString(PlacementState state) {
  switch (state) {
    case PlacementState::Idle: return "idle";
    case PlacementState::Loading: return "loading";
    case PlacementState::Ready: return "ready";
    case PlacementState::Showing: return "showing";
  }
  return "?";
}

}  // namespace engine
