#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "adsdk/SimulatedEventQueue.h"

namespace engine {

class AdEventLog;
class World;

// What both simulated ad networks share: the world whose real clock they follow, the ad event log,
// the queue of events on their way to the game with the faults asked of it, and the fill and load
// settings. Each network adds its own ads, shows, events and console words; every change is
// written to the log under the network's name.
class SimulatedNetwork {
 public:
  SimulatedNetwork(const SimulatedNetwork&) = delete;
  SimulatedNetwork& operator=(const SimulatedNetwork&) = delete;

  // ---- Settings; negative seconds count as 0 ----
  void setFill(bool fill);
  void setLoadSeconds(float seconds);
  bool fill() const { return fill_; }
  float loadSeconds() const { return loadSeconds_; }

  // ---- Faults both take; each is used up as it applies ----
  void failNextLoads(int count);
  // While on, the game hears nothing from the network (see SimulatedEventQueue::setSilent).
  void setNeverAnswer(bool on);
  // Forgets the faults not yet used up, and ends a never-answer.
  void clearFaults();

  const SimulatedEventQueue& queue() const { return queue_; }

  // What both networks tell of themselves, for the console.
  struct Description {
    bool fill = true;
    float loadSeconds = 0.0f;
    std::size_t queuedEvents = 0;
    int pendingLoadFailures = 0;
    bool neverAnswer = false;
  };

 protected:
  // `name` is the network's word in the log ("admob", "vexa"); it must outlive the network.
  SimulatedNetwork(const World& world, AdEventLog& log, const char* name, float loadSeconds);
  ~SimulatedNetwork() = default;

  // The per-event faults, by the network's own event kind; `what` names the event in the log.
  void repeatNextOf(int kind, int extraDeliveries, std::string_view what);
  void holdNextOf(int kind, std::string_view what);
  void dropNextOf(int kind, std::string_view what);
  void describeShared(Description& d) const;

  const World& world_;
  AdEventLog& log_;
  SimulatedEventQueue queue_;
  std::vector<SimulatedEventQueue::Event> due_;  // the events being delivered this frame
  bool fill_ = true;
  float loadSeconds_ = 0.0f;

 private:
  const char* name_;
};

}  // namespace engine
