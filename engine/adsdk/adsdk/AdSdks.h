#pragma once

#include <memory>

#include "adsdk/AdEventLog.h"
#include "core/World.h"

namespace engine {

class AdmobSdk;
class VexaAdsSdk;
class SimulatedAdmob;
class SimulatedVexaAds;

// The ad SDKs a world's ad code uses, and the ad event log. Install them before the ad mediator
// starts (it looks them up once, in its start step); with none installed the mediator has no
// network and shows nothing. The app installs the simulated pair:
//
//   engine::AdSdks& ads = engine::AdSdks::installSimulated(world);
//   ads.simulatedAdmob()->setFill(false);           // console: admob fill off
//   ads.simulatedVexa()->setResult(engine::VexaShowResult::Skipped);
//
// Simulated events are delivered in the world's frame step 3 (WorldSystem::deliverTriggerEvents),
// after the start hooks and before any component's frame step, so the mediator's frame step
// always reads the flags that the events of its frame set.
class AdSdks final : public WorldService, public WorldSystem {
 public:
  explicit AdSdks(World& world);
  ~AdSdks() override;
  AdSdks(const AdSdks&) = delete;
  AdSdks& operator=(const AdSdks&) = delete;

  // The world's SDKs, or null when nothing was installed.
  static AdSdks* find(const World& world) { return world.findService<AdSdks>(); }
  // Installs the simulated AdMob and second network, unless they are already in place.
  static AdSdks& installSimulated(World& world);
  // SDKs owned elsewhere (a device build's bindings); either may be null. They must outlive the
  // world's objects. Simulated SDKs installed earlier stay alive, unused.
  void install(AdmobSdk* admob, VexaAdsSdk* vexa);

  AdmobSdk* admob() const { return admob_; }
  VexaAdsSdk* vexa() const { return vexa_; }
  // The simulated SDKs when they are the ones installed, else null.
  SimulatedAdmob* simulatedAdmob() const;
  SimulatedVexaAds* simulatedVexa() const;
  AdEventLog& log() { return log_; }

  void deliverTriggerEvents() override;

 private:
  World& world_;
  AdEventLog log_;
  std::unique_ptr<SimulatedAdmob> ownAdmob_;
  std::unique_ptr<SimulatedVexaAds> ownVexa_;
  AdmobSdk* admob_ = nullptr;
  VexaAdsSdk* vexa_ = nullptr;
};

}  // namespace engine
