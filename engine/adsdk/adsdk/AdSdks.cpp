/*
 * Holds the pair of ad SDKs in use, makes the simulated pair on request, and as a world system
 * passes on the simulated events that are due.
 */
#include "adsdk/AdSdks.h"

#include "adsdk/SimulatedAdmob.h"
#include "adsdk/SimulatedVexaAds.h"

namespace engine {

AdSdks::AdSdks(World& world) : world_(world) { world_.addSystem(*this); }

// Defined here because the unique_ptr members need the complete simulated types to delete them.
// log_ is declared before them and so outlives them, since ads still log while being destroyed.
AdSdks::~AdSdks() = default;

AdSdks& AdSdks::installSimulated(World& world) {
  AdSdks& sdks = world.service<AdSdks>();
  if (!sdks.ownAdmob_) sdks.ownAdmob_ = std::make_unique<SimulatedAdmob>(world, sdks.log_);
  if (!sdks.ownVexa_) sdks.ownVexa_ = std::make_unique<SimulatedVexaAds>(world, sdks.log_);
  sdks.install(sdks.ownAdmob_.get(), sdks.ownVexa_.get());
  return sdks;
}

void AdSdks::install(AdmobSdk* admob, VexaAdsSdk* vexa) {
  admob_ = admob;
  vexa_ = vexa;
}

SimulatedAdmob* AdSdks::simulatedAdmob() const {
  return ownAdmob_ && admob_ == ownAdmob_.get() ? ownAdmob_.get() : nullptr;
}

SimulatedVexaAds* AdSdks::simulatedVexa() const {
  return ownVexa_ && vexa_ == ownVexa_.get() ? ownVexa_.get() : nullptr;
}

void AdSdks::deliverTriggerEvents() {
  // Simulated SDKs that were replaced still deliver, so that nothing subscribed to them waits forever.
  if (ownAdmob_) ownAdmob_->deliverDueEvents();
  if (ownVexa_) ownVexa_->deliverDueEvents();
}

}  // namespace engine
