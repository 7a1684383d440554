#pragma once

#include <string>

#include "ads/QvVexaAds.h"
#include "ads/ZarnelAdmob.h"
#include "adsdk/AdSdks.h"
#include "adsdk/SimulatedAdmob.h"
#include "adsdk/SimulatedVexaAds.h"
#include "feedback/BubbleInfoUGUI.h"
#include "tests/core/TestWorld.h"

namespace hunt::test {

// Sets the game's mediator settings that no operation of the game changes.
struct MediatorPeer {
  static void setMode(engine::World& world, QvAdMode mode) { ZarnelAdmob::state(world).s_mode = mode; }
  static void setShowVideo(engine::World& world, int percentage) {
    ZarnelAdmob::state(world).s_showVideo = percentage;
  }
};

// A world of 8 frames a second (exact binary steps) with the simulated SDKs, a toast and, once
// start() has run, a living mediator. Loads take half a second; ads show for a few seconds.
struct MediatorRig {
  static constexpr double kFrame = 0.125;
  using Ad = engine::SimulatedAdmob::Ad;
  using Event = engine::SimulatedAdmob::Event;

  engine::test::TestWorld t{kFrame};
  engine::AdSdks& sdks;
  engine::SimulatedAdmob& admob;
  engine::SimulatedVexaAds& vexa;
  BubbleInfoUGUI& toast;
  ZarnelAdmob* mediator = nullptr;

  MediatorRig()
      : sdks(prepare(t)),
        admob(*sdks.simulatedAdmob()),
        vexa(*sdks.simulatedVexa()),
        toast(t.world->createObject("toast").addComponent<BubbleInfoUGUI>()) {
    admob.setLoadSeconds(0.5f);
    admob.setInterstitialSeconds(3.0f);
    admob.setRewardedSeconds(4.0f);
    vexa.setLoadSeconds(0.5f);
    vexa.setShowSeconds(4.0f);
  }

  // Starts the mediator and lets the first loads end. Draws pass unless a test says otherwise.
  template <class M = ZarnelAdmob>
  M& start() {
    M& m = t.world->createObject("Ads").template addComponent<M>();
    mediator = &m;
    t.frames(1);
    ZarnelAdmob::state(*t.world).s_showInterstitial = 100;
    ZarnelAdmob::state(*t.world).s_showAdBar = 100;
    seconds(1.0);
    return m;
  }

  double now() const { return t.world->realSeconds(); }
  // Runs frames until `s` more seconds of real time have passed.
  void seconds(double s) {
    const double until = now() + s - 1e-9;
    while (now() < until) t.frames(1);
  }
  ZarnelAdmob::Description state() const { return ZarnelAdmob::Describe(*t.world); }

 private:
  static engine::AdSdks& prepare(engine::test::TestWorld& t) {
    return engine::AdSdks::installSimulated(*t.world);
  }
};

}  // namespace hunt::test
