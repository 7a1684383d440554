/*
 * Holds the settings and fault requests common to the simulated networks and logs each change
 * under the network's name. Faults are passed to the event queue, which applies them as events are
 * pushed or loads start; pushing those events is left to the derived network.
 */
#include "adsdk/SimulatedNetwork.h"

#include <algorithm>
#include <string>

#include "adsdk/AdEventLog.h"

namespace engine {

SimulatedNetwork::SimulatedNetwork(const World& world, AdEventLog& log, const char* name, float loadSeconds)
    : world_(world), log_(log), queue_(world), loadSeconds_(loadSeconds), name_(name) {
  due_.reserve(16);
}

void SimulatedNetwork::setFill(bool fill) {
  fill_ = fill;
  log_.record("%s fill %s", name_, fill ? "on" : "off");
}

void SimulatedNetwork::setLoadSeconds(float seconds) {
  // Events already queued keep the due time they were given; only later pushes can use the new
  // value.
  loadSeconds_ = std::max(0.0f, seconds);
  log_.record("%s load seconds %.2f", name_, loadSeconds_);
}

void SimulatedNetwork::failNextLoads(int count) {
  queue_.failNextLoads(count);
  log_.record("%s fault: next %d load(s) fail", name_, count);
}

void SimulatedNetwork::setNeverAnswer(bool on) {
  queue_.setSilent(on);
  log_.record("%s fault: never answer %s", name_, on ? "on" : "off");
}

void SimulatedNetwork::clearFaults() {
  queue_.clearFaults();
  log_.record("%s faults cleared", name_);
}

void SimulatedNetwork::repeatNextOf(int kind, int extraDeliveries, std::string_view what) {
  queue_.repeatNext(kind, extraDeliveries);
  // A string_view need not end in a null, so %s gets a temporary string, which lives until the
  // call returns.
  log_.record("%s fault: next %s repeated %d more time(s)", name_, std::string(what).c_str(),
              extraDeliveries);
}

void SimulatedNetwork::holdNextOf(int kind, std::string_view what) {
  queue_.holdNextUntilSceneChange(kind);
  log_.record("%s fault: next %s held until the scene changes", name_, std::string(what).c_str());
}

void SimulatedNetwork::dropNextOf(int kind, std::string_view what) {
  queue_.dropNext(kind);
  log_.record("%s fault: next %s lost", name_, std::string(what).c_str());
}

// Fills only the shared base part; a network's own describe adds the rest.
void SimulatedNetwork::describeShared(Description& d) const {
  d.fill = fill_;
  d.loadSeconds = loadSeconds_;
  d.queuedEvents = queue_.size();
  d.pendingLoadFailures = queue_.pendingLoadFailures();
  d.neverAnswer = queue_.silent();
}

}  // namespace engine
