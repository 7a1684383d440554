#pragma once

#include <string>
#include <vector>

#include "adsdk/AdSdks.h"
#include "adsdk/SimulatedAdmob.h"
#include "adsdk/SimulatedVexaAds.h"
#include "tests/core/TestWorld.h"

namespace engine::test {

// A world of 8 frames a second (exact binary steps) with the simulated SDKs installed.
struct SdkRig {
  static constexpr double kFrame = 0.125;
  TestWorld t{kFrame};
  AdSdks& sdks = AdSdks::installSimulated(*t.world);
  SimulatedAdmob& admob = *sdks.simulatedAdmob();
  SimulatedVexaAds& vexa = *sdks.simulatedVexa();

  SdkRig() { t.frames(1); }
  double now() const { return t.world->realSeconds(); }
  // Runs frames until `s` more seconds of real time have passed.
  void seconds(double s) {
    const double until = now() + s - 1e-9;
    while (now() < until) t.frames(1);
  }
};

// Writes every event it receives as a short word into `seen`.
struct EventRecorder {
  std::vector<std::string> seen;
  AdmobAdEvents events(const std::string& who) {
    AdmobAdEvents on;
    on.loaded = [this, who] { seen.push_back(who + " loaded"); };
    on.failedToLoad = [this, who](std::string_view) { seen.push_back(who + " failed"); };
    on.opening = [this, who] { seen.push_back(who + " opening"); };
    on.started = [this, who] { seen.push_back(who + " started"); };
    on.rewarded = [this, who] { seen.push_back(who + " rewarded"); };
    on.closed = [this, who] { seen.push_back(who + " closed"); };
    on.leavingApplication = [this, who] { seen.push_back(who + " left"); };
    return on;
  }
};

// A second-network listener that writes what it hears.
struct VexaRecorder : VexaAdsListener {
  std::vector<std::string> seen;
  void onVexaAdsReady(std::string_view p) override { seen.push_back("ready " + std::string(p)); }
  void onVexaAdsError(std::string_view m) override { seen.push_back("error " + std::string(m)); }
  void onVexaAdsStart(std::string_view p) override { seen.push_back("start " + std::string(p)); }
  void onVexaAdsFinish(std::string_view p, VexaShowResult r) override {
    seen.push_back("finish " + std::string(p) + " " + toString(r));
  }
};

}  // namespace engine::test
