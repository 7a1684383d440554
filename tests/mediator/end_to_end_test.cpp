/*
 * Runs whole requests, from the mediator's static calls through the simulated SDKs to the caller's
 * callback. The SDKs are told to repeat, hold back or fail events, and the tests then count how
 * often each callback ran. The rule behind most of them is that a request is answered at most
 * once, and a refused one not at all. start() has to come before the requests, because it creates
 * the mediator and gives the first loads time to end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdConf.h"
#include "core/Log.h"
#include "core/Random.h"
#include "tests/mediator/MediatorRig.h"

using namespace hunt;
using engine::SimulatedAdmob;
using engine::SimulatedVexaAds;
using hunt::test::MediatorPeer;
using hunt::test::MediatorRig;
using Ad = MediatorRig::Ad;
using Event = MediatorRig::Event;

namespace {
// A scene's own component that pays for a rewarded video, as the level's double-coins offer does.
struct CoinOffer : engine::Component {
  // Points to a counter owned by the test, which outlives the scene, so a payment can be seen
  // after this component is gone.
  int* coins = nullptr;
  void ask() {
    // The callback may run after the scene was unloaded. It holds a handle instead of `this`, and
    // get() then gives null, so nothing is paid.
    engine::Handle<CoinOffer> self(this);
    ZarnelAdmob::s_ShowRewardVideo(world(), [self](bool bSuccess) {
      if (CoinOffer* offer = self.get(); offer && bSuccess) *offer->coins += 200;
    });
  }
};
}  // namespace

TEST(AdmobEndToEnd, AnInterstitialRunsItsActionOnceWhenTheAdClosesSecondsLaterEvenIfTheCloseRepeats) {
  MediatorRig rig;
  rig.admob.setInterstitialSeconds(6.0f);
  rig.start();
  rig.admob.repeatNext(Ad::Interstitial, Event::Closed, 3);
  int reloads = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 0.25f, [&] { ++reloads; }, false);
  // The delay and the ad take 6.25 seconds, which is 50 frames. This runs 49 of them, and the next
  // frame brings the close.
  rig.seconds(0.25 + 6.0 - MediatorRig::kFrame);
  EXPECT_EQ(reloads, 0) << "the ad is still on screen";
  rig.seconds(MediatorRig::kFrame);
  EXPECT_EQ(reloads, 1);
  rig.seconds(60.0);
  EXPECT_EQ(reloads, 1);
}

TEST(AdmobEndToEnd, ARewardedVideoPaysThroughItsCallbackOnceEvenIfTheCloseRepeats) {
  MediatorRig rig;
  rig.start();
  // Both the reward and the close are repeated, so neither event may pay a second time.
  rig.admob.repeatNext(Ad::Rewarded, Event::Closed, 3);
  rig.admob.repeatNext(Ad::Rewarded, Event::Rewarded, 2);
  int coins = 0;
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, [&](bool bSuccess) {
    if (bSuccess) coins += 200;
  });
  // Stops at 3.875 seconds, one frame before the four-second video ends.
  rig.seconds(4.0 - MediatorRig::kFrame);
  EXPECT_EQ(coins, 0);
  rig.seconds(MediatorRig::kFrame);
  EXPECT_EQ(coins, 200);
  rig.seconds(60.0);
  EXPECT_EQ(coins, 200);
}

TEST(AdmobEndToEnd, WithNoFillTheToastSaysTheVideoIsNotReadyAndNoCallbackEverComes) {
  MediatorRig rig;
  // Fill is switched off before start(), so the first loads fail in both SDKs and no video is
  // waiting when the request comes.
  rig.admob.setFill(false);
  rig.vexa.setFill(false);
  rig.start();
  int calls = 0;
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, [&](bool) { ++calls; });
  EXPECT_EQ(rig.toast.lastText(), "VIDEO IS NOT READY!");
  rig.admob.setFill(true);
  rig.vexa.setFill(true);
  rig.seconds(120.0);
  // Proves that a video could be shown by now. Without this, zero calls might only mean that
  // nothing had loaded.
  ASSERT_TRUE(ZarnelAdmob::s_IsVideoReady(*rig.t.world))
      << "videos are ready again; the refused request stays refused";
  EXPECT_EQ(calls, 0);
}

TEST(AdmobEndToEnd, AVideoThatEndsAfterItsSceneIsGonePaysNobodyAndTheNextRequestWorks) {
  MediatorRig rig;
  int coins = 0;
  // Captures the counter by reference but the name by value, because the parameter is gone by the
  // time the scene is built.
  auto scene = [&](const char* name) {
    return
        [&coins, name](engine::World& w) { w.createObject(name).addComponent<CoinOffer>().coins = &coins; };
  };
  rig.t.world->scenes().add(1, scene("menu"));
  rig.t.world->scenes().add(2, scene("level"));
  rig.start();
  ASSERT_TRUE(rig.t.world->loadScene(2));
  rig.t.frames(1);
  // With the close held back, even 30 seconds, far beyond the four-second video, bring no payment.
  rig.admob.holdNextUntilSceneChange(Ad::Rewarded, Event::Closed);
  rig.t.world->findObjectOfType<CoinOffer>()->ask();
  rig.seconds(30.0);
  EXPECT_EQ(coins, 0) << "the close is held";
  // The scene change lets the held close through. The menu has its own CoinOffer on the same
  // counter, so a count of 0 also shows that the payment did not pass to the new scene's offer.
  ASSERT_TRUE(rig.t.world->loadScene(1));
  rig.t.frames(3);
  EXPECT_EQ(coins, 0) << "its asker went with the level";
  // The mediator has to survive the scene change, or the next request would have nobody to serve
  // it.
  ASSERT_NE(ZarnelAdmob::Instance(*rig.t.world), nullptr);

  ZarnelAdmob::s_CheckVideoReady(*rig.t.world, 0);
  rig.seconds(1.0);
  // This finds the menu's offer, as the level's went with its scene. Five seconds cover the
  // four-second video.
  rig.t.world->findObjectOfType<CoinOffer>()->ask();
  rig.seconds(5.0);
  EXPECT_EQ(coins, 200);
}

TEST(AdmobEndToEnd, AnInterstitialLeftThroughStillRunsItsAction) {
  MediatorRig rig;
  // A full minute keeps the ad's own close far away, so the run counted below can only come from
  // leaving the application.
  rig.admob.setInterstitialSeconds(60.0f);
  rig.start();
  int runs = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 0.0f, [&] { ++runs; }, false);
  rig.t.frames(2);
  rig.admob.leaveApplicationThroughShownAd();
  rig.t.frames(1);
  EXPECT_EQ(runs, 1) << "its close can no longer arrive";
  // Waits past the ad's 60 seconds, when a late close would show up as a second run.
  rig.seconds(120.0);
  EXPECT_EQ(runs, 1);
}

// Each step changes one SDK or scene condition, makes one request and waits a random time. The
// seed fixes the steps, so a failing trace can be repeated.
TEST(AdmobEndToEnd, RandomEventSequencesRunEveryActionAndCallbackAtMostOnce) {
  for (std::uint32_t seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(seed);
    MediatorRig rig;
    rig.admob.setInterstitialSeconds(2.0f);
    rig.t.world->scenes().add(1, [](engine::World&) {});
    rig.t.world->scenes().add(2, [](engine::World&) {});
    rig.start();
    MediatorPeer::setShowVideo(*rig.t.world, 50);
    engine::Random rng(seed);
    std::vector<int> calls;
    // Hands out an index and not a reference, because the vector moves its counters as it grows.
    auto slot = [&calls] {
      calls.push_back(0);
      return calls.size() - 1;
    };
    for (int step = 0; step < 80; ++step) {
      switch (rng.range(0, 9)) {
        case 0: rig.admob.setFill(rng.value() < 0.7f); break;
        case 1: rig.vexa.setFill(rng.value() < 0.7f); break;
        case 2:
          rig.admob.setRewardOutcome(rng.value() < 0.5f ? SimulatedAdmob::RewardOutcome::Earn
                                                        : SimulatedAdmob::RewardOutcome::CloseEarly);
          rig.vexa.setResult(static_cast<engine::VexaShowResult>(rng.range(0, 3)));
          break;
        case 3:
          rig.admob.repeatNext(static_cast<Ad>(rng.range(1, 4)), static_cast<Event>(rng.range(1, 8)),
                               rng.range(1, 4));
          break;
        case 4:
          rig.vexa.repeatNext(static_cast<SimulatedVexaAds::Event>(rng.range(0, 4)), rng.range(1, 4));
          break;
        case 5:
          if (rng.value() < 0.5f) {
            rig.admob.holdNextUntilSceneChange(static_cast<Ad>(rng.range(1, 4)),
                                               static_cast<Event>(rng.range(1, 8)));
          } else {
            rig.vexa.holdNextUntilSceneChange(static_cast<SimulatedVexaAds::Event>(rng.range(0, 4)));
          }
          break;
        case 6:
          rig.admob.failNextLoads(rng.range(1, 5));
          rig.vexa.failNextLoads(rng.range(0, 3));
          break;
        case 7: rig.t.world->loadScene(rng.range(1, 3)); break;
        default: ZarnelAdmob::s_CheckVideoReady(*rig.t.world, rng.range(0, 3)); break;
      }
      // The counter exists before the request is made, so a callback that runs inside the call
      // already finds it.
      const std::size_t s = slot();
      switch (rng.range(0, 3)) {
        case 0:
          ZarnelAdmob::s_ShowInterstitial(
              *rig.t.world, 0.5f * static_cast<float>(rng.range(0, 3)), [&calls, s] { ++calls[s]; },
              rng.value() < 0.3f);
          break;
        case 1: ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, [&calls, s](bool) { ++calls[s]; }); break;
        default:
          ZarnelAdmob::s_ShowInterstitialOrVideo(*rig.t.world, 0.25f, [&calls, s](bool) { ++calls[s]; });
          break;
      }
      // Waits go from nothing to about ten seconds, while ads last two or four. Some requests
      // therefore meet an ad still on screen and others come long after it.
      rig.seconds(0.25 * rng.range(0, 40));
    }
    for (int scene : {1, 2, 1}) {  // releases whatever is still held
      rig.t.world->loadScene(scene);
      rig.seconds(60.0);
    }
    // The bound is one and not exactly one, because a refused request never calls back.
    for (std::size_t i = 0; i < calls.size(); ++i) ASSERT_LE(calls[i], 1) << "request " << i;
  }
}

TEST(AdmobEndToEnd, NoIdentifierIsEverLoggedInFull) {
  // Capturing starts before the rig is built, and the inner block ends the rig first, so start-up
  // and teardown messages are searched too.
  engine::LogCapture capture;
  {
    MediatorRig rig;
    rig.start();
    // Both requests pass a null callback, which the mediator has to accept.
    ZarnelAdmob::s_ShowInterstitial(*rig.t.world, 0.0f, nullptr, false);
    ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, nullptr);
    rig.seconds(40.0);
  }
  // The rig's world is gone, so a new one supplies the identifiers to search for.
  engine::test::TestWorld t;
  AdConf& conf = AdConf::Instance(*t.world);
  for (EncryptBytes* id : {&conf.appId, &conf.adBarUnitId, &conf.adInterstitialUnitId,
                           &conf.adRewardVideoUnitId, &conf.gameId}) {
    EXPECT_FALSE(capture.contains(id->RawValue()));
  }
  // Shows that the capture did receive the mediator's messages; an empty log would pass the search
  // above as well.
  EXPECT_TRUE(capture.contains("ads: admob interstitial 1 created"));
}
