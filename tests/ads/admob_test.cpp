/*
 * Exercises the mediator's static calls with no mediator, with the default one, with a recording
 * fake and with a randomly scripted one. Requests go through the static entry points to the
 * instance in the world's slot, and its callbacks come back to counters in the test. A mediator
 * claims the slot in its start hook, so a frame has to run after one is added before it can
 * answer. The banner flag and the video check count belong to the world's state and change even
 * without an instance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Random.h"
#include "tests/ads/FakeMediator.h"

using namespace hunt;
using engine::GameObject;
using engine::Handle;
using engine::test::TestWorld;
using hunt::test::FakeMediator;
using hunt::test::MediatorWorld;

// ---- No mediator alive ----------------------------------------------------------------------

TEST(AdmobNoMediator, InterstitialNeverRunsTheAction) {
  TestWorld t;
  ASSERT_EQ(ZarnelAdmob::Instance(*t.world), nullptr);
  int runs = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *t.world, 0.01f, [&] { ++runs; }, false);
  ZarnelAdmob::s_ShowInterstitial(
      *t.world, 0.0f, [&] { ++runs; }, true);
  ZarnelAdmob::s_ShowInterstitial(*t.world, 0.01f, nullptr, false);
  ZarnelAdmob::s_ShowInterstitialOrVideo(*t.world, 0.01f, nullptr);
  // Frames pass so that an action put off until later would be counted too, not only one run
  // inside the call.
  t.frames(10);
  EXPECT_EQ(runs, 0);
}

TEST(AdmobNoMediator, RewardVideoNeverCallsBackAndTheToastSaysItIsNotReady) {
  TestWorld t;
  auto& toast = t.world->createObject("toast").addComponent<BubbleInfoUGUI>();
  int calls = 0;
  // No frame has run since the toast was added, so it must be reachable at once, unlike a
  // mediator, which waits for its start hook.
  ZarnelAdmob::s_ShowRewardVideo(*t.world, [&](bool) { ++calls; });
  EXPECT_EQ(toast.lastText(), "VIDEO IS NOT READY!");
  EXPECT_FALSE(ZarnelAdmob::s_ShowRewardVideoIfReady(*t.world, [&](bool) { ++calls; }));
  EXPECT_FALSE(ZarnelAdmob::s_IsVideoReady(*t.world));
  t.frames(5);
  EXPECT_EQ(calls, 0);
}

TEST(AdmobNoMediator, WithoutAToastOrCallbacksNothingBreaks) {
  TestWorld t;
  ASSERT_EQ(BubbleInfoUGUI::Instance(*t.world), nullptr);
  int calls = 0;
  ZarnelAdmob::s_ShowRewardVideo(*t.world, [&](bool) { ++calls; });
  ZarnelAdmob::s_ShowRewardVideo(*t.world, nullptr);
  EXPECT_FALSE(ZarnelAdmob::s_ShowRewardVideoIfReady(*t.world, nullptr));
  BubbleInfoUGUI::s_ShowText(*t.world, "hello");
  EXPECT_EQ(calls, 0);
}

// ---- The toast ------------------------------------------------------------------------------

TEST(BubbleToast, TheStaticEntryReachesTheFirstToastAndForgetsItWhenDestroyed) {
  TestWorld t;
  GameObject& first = t.world->createObject("toast");
  auto& toast = first.addComponent<BubbleInfoUGUI>();
  auto& later = t.world->createObject("toast2").addComponent<BubbleInfoUGUI>();
  BubbleInfoUGUI::s_ShowText(*t.world, "saved");
  EXPECT_EQ(toast.lastText(), "saved");
  EXPECT_EQ(later.lastText(), "");

  t.world->destroy(first);
  t.frames(1);
  // Only the old address is ruled out: whether the slot is now empty or passes to the later toast
  // is left open.
  EXPECT_NE(BubbleInfoUGUI::Instance(*t.world), &toast);
  BubbleInfoUGUI::s_ShowText(*t.world, "after");  // must not reach the destroyed toast
}

// ---- The mediator's life --------------------------------------------------------------------

TEST(AdmobMediator, ClaimsTheSlotWhenItStartsAndSurvivesSceneLoads) {
  TestWorld t;
  GameObject& object = t.world->createObject("ads");
  auto& mediator = object.addComponent<ZarnelAdmob>();
  EXPECT_EQ(ZarnelAdmob::Instance(*t.world), nullptr) << "claims in its start hook, not when added";
  t.frames(1);
  EXPECT_EQ(ZarnelAdmob::Instance(*t.world), &mediator);
  EXPECT_TRUE(object.survivesSceneLoad());
}

TEST(AdmobMediator, ALaterMediatorDestroysItsOwnObjectAndTheFirstStays) {
  MediatorWorld<> w;
  GameObject& second = w.t.world->createObject("ads again");
  second.addComponent<FakeMediator>();
  // A handle reads as null once its object is destroyed, so the test can ask about the object
  // without touching a dangling reference.
  Handle<GameObject> secondHandle(second);
  w.t.frames(1);
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(ZarnelAdmob::Instance(*w.t.world), &w.mediator);
  EXPECT_TRUE(w.mediator.gameObject().survivesSceneLoad());
}

TEST(AdmobMediator, OfTwoAddedTogetherTheEarlierOneWins) {
  TestWorld t;
  auto& first = t.world->createObject("a").addComponent<ZarnelAdmob>();
  Handle<GameObject> second(t.world->createObject("b"));
  second->addComponent<ZarnelAdmob>();
  // Both start hooks run in this one frame, so the order of creation decides which claims the
  // slot.
  t.frames(1);
  EXPECT_EQ(ZarnelAdmob::Instance(*t.world), &first);
  EXPECT_FALSE(second);
}

TEST(AdmobMediator, TheSlotEmptiesWhenTheLivingOneGoesAndANewOneCanClaimIt) {
  MediatorWorld<> w;
  w.t.world->destroy(w.mediator.gameObject());
  // The destruction gets a frame to take effect before the slot is read.
  w.t.frames(1);
  EXPECT_EQ(ZarnelAdmob::Instance(*w.t.world), nullptr);
  int runs = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *w.t.world, 0.01f, [&] { ++runs; }, false);
  EXPECT_EQ(runs, 0);

  auto& next = w.t.world->createObject("ads").addComponent<ZarnelAdmob>();
  w.t.frames(1);
  EXPECT_EQ(ZarnelAdmob::Instance(*w.t.world), &next);
}

TEST(AdmobMediator, TheFirstMediatorOutlivesSceneLoadsThatBringTheirOwn) {
  TestWorld t;
  // Every scene brings a mediator, as each scene of the game would.
  auto scene = [](const char* scenery) {
    return [scenery](engine::World& w) {
      w.createObject(scenery);
      w.createObject("ads").addComponent<FakeMediator>();
    };
  };
  t.world->scenes().add(0, scene("menu"));
  t.world->scenes().add(1, scene("forest"));
  ASSERT_TRUE(t.world->loadScene(0));
  t.frames(2);
  ZarnelAdmob* first = ZarnelAdmob::Instance(*t.world);
  ASSERT_NE(first, nullptr);
  // The handle shows that the first mediator itself still lives; comparing raw pointers alone
  // could not tell it from a new object at the same address.
  Handle<ZarnelAdmob> firstHandle(first);

  // Each load goes to a scene other than the current one, and each brings a rival that the first
  // mediator has to outlast.
  for (int scene : {1, 0, 1}) {
    ASSERT_TRUE(t.world->loadScene(scene));
    t.frames(2);
    EXPECT_TRUE(firstHandle) << "scene " << scene;
    EXPECT_EQ(ZarnelAdmob::Instance(*t.world), first);
    // Counting the living mediators shows that the rival was destroyed, not merely kept out of the
    // slot.
    std::vector<ZarnelAdmob*> alive;
    t.world->findObjectsOfType(alive, true);
    EXPECT_EQ(alive.size(), 1u) << "the scene's own mediator went";
  }
  // Scene 1 was loaded last, so its scenery stands and the menu's is gone, although the mediator
  // that the menu created remains.
  EXPECT_NE(t.world->find("forest"), nullptr);
  EXPECT_EQ(t.world->find("menu"), nullptr);
}

// ---- The default mediator -------------------------------------------------------------------

TEST(AdmobDefaultMediator, InterstitialRunsTheActionAtOnceAndNoVideoIsEverReady) {
  MediatorWorld<ZarnelAdmob> w;
  auto& toast = w.t.world->createObject("toast").addComponent<BubbleInfoUGUI>();
  int runs = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *w.t.world, 0.01f, [&] { ++runs; }, false);
  // No frame has run since the request, so the action ran inside the call; the frames below show
  // that it is not repeated.
  EXPECT_EQ(runs, 1);
  ZarnelAdmob::s_ShowInterstitial(*w.t.world, 0.01f, nullptr, true);
  w.t.frames(5);
  EXPECT_EQ(runs, 1);

  int calls = 0;
  EXPECT_FALSE(ZarnelAdmob::s_IsVideoReady(*w.t.world));
  ZarnelAdmob::s_ShowRewardVideo(*w.t.world, [&](bool) { ++calls; });
  EXPECT_EQ(toast.lastText(), ZarnelAdmob::kVideoNotReady);
  EXPECT_EQ(calls, 0);
}

TEST(AdmobFakeMediator, AReadyVideoPlaysWithoutTheToast) {
  MediatorWorld<> w;
  auto& toast = w.t.world->createObject("toast").addComponent<BubbleInfoUGUI>();
  std::vector<bool> results;
  EXPECT_TRUE(ZarnelAdmob::s_IsVideoReady(*w.t.world));
  ZarnelAdmob::s_ShowRewardVideo(*w.t.world, [&](bool ok) { results.push_back(ok); });
  EXPECT_EQ(results, (std::vector<bool>{true}));
  EXPECT_EQ(toast.lastText(), "");

  // The fake now refuses before it keeps or calls the callback, so the results stay at the single
  // entry from the first video.
  w.mediator.videoReady = false;
  ZarnelAdmob::s_ShowRewardVideo(*w.t.world, [&](bool ok) { results.push_back(ok); });
  EXPECT_EQ(toast.lastText(), ZarnelAdmob::kVideoNotReady);
  EXPECT_EQ(results.size(), 1u);
}

// ---- At most once ---------------------------------------------------------------------------

TEST(AdmobAtMostOnce, AMediatorCallingBackTwiceReachesTheCallerOnce) {
  MediatorWorld<> w;
  w.mediator.actionCalls = 2;
  w.mediator.rewardCalls = 2;
  int runs = 0;
  std::vector<bool> results;
  ZarnelAdmob::s_ShowInterstitial(
      *w.t.world, 0.01f, [&] { ++runs; }, false);
  ASSERT_TRUE(ZarnelAdmob::s_ShowRewardVideoIfReady(*w.t.world, [&](bool ok) { results.push_back(ok); }));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(results, (std::vector<bool>{true}));

  // Kept copies called again later, after frames, reach nobody either.
  w.t.frames(3);
  // The fake's copies are called directly here. They stay silent only if the once-only state is
  // shared between copies; a flag held in each copy would let these calls through. The false would
  // show up as a second result.
  w.mediator.lastAction();
  w.mediator.lastReward(false);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(results, (std::vector<bool>{true}));
}

TEST(AdmobAtMostOnce, EmptyActionsReachTheMediatorEmpty) {
  MediatorWorld<> w;
  w.mediator.actionCalls = 2;
  ZarnelAdmob::s_ShowInterstitial(*w.t.world, 0.01f, nullptr, false);
  EXPECT_EQ(w.mediator.interstitials, 1);
  EXPECT_TRUE(w.mediator.lastActionEmpty);
  EXPECT_TRUE(ZarnelAdmob::s_ShowRewardVideoIfReady(*w.t.world, nullptr));
  // An empty callback has to stay empty on the way through: wrapped in a callable one, it would
  // look to the mediator as if somebody were waiting.
  EXPECT_FALSE(w.mediator.lastReward);
  ZarnelAdmob::s_ShowRewardVideo(*w.t.world, nullptr);
}

namespace {
// Calls each stored callback a random number of times (0 to 5) at random later frames.
class ScriptedMediator : public ZarnelAdmob {
 public:
  // Must be set before the first request, since plan() uses it unchecked. The frame that
  // MediatorWorld runs beforehand is no problem, as onUpdate does not read it.
  engine::Random* rng = nullptr;
  std::vector<int> planned;  // calls planned per request, in request order

  void ShowInterstitial(float, CallbackFunc action, bool) override {
    // Adapts the action to the reward signature, so that one queue serves both kinds of request;
    // the success flag is dropped.
    plan([action](bool) { action(); });
  }
  bool ShowRewardVideoIfReady(OnCloseAdCallback closeCallback) override {
    plan(closeCallback);
    return true;
  }
  bool IsRewardVideoReady() const override { return true; }

 protected:
  void onUpdate() override {
    auto frame = world().time().frameCount;
    // Entries are never removed; each fires only in the frame equal to its number. A callback must
    // not make a new request from here, because plan() would grow the vector while this loop walks
    // it.
    for (const Due& d : due_) {
      if (d.frame == frame) d.call(d.success);
    }
  }

 private:
  struct Due {
    std::uint64_t frame;
    OnCloseAdCallback call;
    bool success;
  };
  void plan(const OnCloseAdCallback& call) {
    // The upper bound is excluded, so this gives 0 to 5 calls.
    int times = rng->range(0, 6);
    planned.push_back(times);
    for (int i = 0; i < times; ++i) {
      // Due 1 to 8 frames ahead: range gives 0 to 7, and the added 1 keeps a call out of the
      // current frame, whose update may already be over. Several calls of one request can fall in
      // the same frame.
      due_.push_back({world().time().frameCount + 1 + static_cast<std::uint64_t>(rng->range(0, 8)), call,
                      rng->value() < 0.5f});
    }
  }
  std::vector<Due> due_;
};
}  // namespace

TEST(AdmobAtMostOnce, RandomRepeatedCallbacksReachEachCallerAtMostOnce) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    MediatorWorld<ScriptedMediator> w;
    engine::Random rng(seed);
    w.mediator.rng = &rng;
    constexpr int kRequests = 6;
    // Two counters per request pair, interstitial at 2r and video at 2r + 1. The mediator records
    // its plans in the same order, so seen[i] and planned[i] describe the same request: the pair r
    // = 2 uses 4 and 5.
    std::vector<int> seen(2 * kRequests, 0);
    for (int r = 0; r < kRequests; ++r) {
      ZarnelAdmob::s_ShowInterstitial(
          *w.t.world, 0.01f, [&seen, r] { ++seen[2 * r]; }, false);
      ZarnelAdmob::s_ShowRewardVideo(*w.t.world, [&seen, r](bool) { ++seen[2 * r + 1]; });
      // Zero to two frames between pairs let callbacks of earlier requests mix with later ones.
      w.t.frames(rng.range(0, 3));
    }
    // Longer than the longest delay of 8 frames, so each planned call has fired before the counts
    // are compared.
    w.t.frames(12);
    ASSERT_EQ(w.mediator.planned.size(), seen.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
      // A request with no planned call must stay at 0, so a wrapper that called back on its own
      // would fail here as well.
      EXPECT_EQ(seen[i], w.mediator.planned[i] > 0 ? 1 : 0) << "request " << i;
    }
  }
}

// ---- Checking for a ready video -------------------------------------------------------------

class AdmobVideoCheck : public ::testing::TestWithParam<int> {};

// With count 3, calls 1 to 3 leave the counter at 1, 2 and 3; call 4 checks and sets it back to 0.
// Three such rounds make 12 calls. With count 0 each call checks.
TEST_P(AdmobVideoCheck, EveryCountPlusFirstCallChecks) {
  const int count = GetParam();
  MediatorWorld<> w;
  for (int call = 1; call <= 3 * (count + 1); ++call) {
    ZarnelAdmob::s_CheckVideoReady(*w.t.world, count);
    const bool checks = call % (count + 1) == 0;
    EXPECT_EQ(ZarnelAdmob::state(*w.t.world).VideoCheckCount, checks ? 0 : call % (count + 1))
        << "call " << call;
    EXPECT_EQ(w.mediator.checks, call / (count + 1)) << "call " << call;
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, AdmobVideoCheck, ::testing::Values(0, 1, 3, 7));

TEST(AdmobVideoCheckEdges, WithoutAMediatorTheCountStillAdvancesAndAHighCountResets) {
  TestWorld t;
  ZarnelAdmob::s_CheckVideoReady(*t.world, 2);
  ZarnelAdmob::s_CheckVideoReady(*t.world, 2);
  EXPECT_EQ(ZarnelAdmob::state(*t.world).VideoCheckCount, 2);
  // The third call is the checking one for count 2, and it resets the counter even though there is
  // no mediator to ask.
  ZarnelAdmob::s_CheckVideoReady(*t.world, 2);
  EXPECT_EQ(ZarnelAdmob::state(*t.world).VideoCheckCount, 0);

  MediatorWorld<> w;
  // 10 is already past the count of 3, so the next call has to check and reset; a test for
  // equality would let the counter run on.
  ZarnelAdmob::state(*w.t.world).VideoCheckCount = 10;
  ZarnelAdmob::s_CheckVideoReady(*w.t.world, 3);
  EXPECT_EQ(ZarnelAdmob::state(*w.t.world).VideoCheckCount, 0);
  EXPECT_EQ(w.mediator.checks, 1);
}

// ---- The banner -----------------------------------------------------------------------------

TEST(AdmobBanner, ShowAndHideFlipTheFlagAndReachTheMediatorOnlyOnAChange) {
  MediatorWorld<> w;
  // Sets the starting state outright, so that the first show is no change and must not reach the
  // mediator.
  ZarnelAdmob::state(*w.t.world).sbBarStatus = true;
  ZarnelAdmob::s_ShowBannerView(*w.t.world);
  EXPECT_TRUE(ZarnelAdmob::state(*w.t.world).sbBarStatus);
  EXPECT_EQ(w.mediator.bannersShown, 0) << "already visible";

  ZarnelAdmob::s_HideBannerView(*w.t.world);
  EXPECT_FALSE(ZarnelAdmob::state(*w.t.world).sbBarStatus);
  EXPECT_EQ(w.mediator.bannersHidden, 1);

  ZarnelAdmob::s_ShowBannerView(*w.t.world);
  EXPECT_TRUE(ZarnelAdmob::state(*w.t.world).sbBarStatus);
  EXPECT_EQ(w.mediator.bannersShown, 1);
}

TEST(AdmobBanner, AdsBannerShowForwards) {
  MediatorWorld<> w;
  ZarnelAdmob::state(*w.t.world).sbBarStatus = true;
  ZarnelAdmob::AdsBannerShow(*w.t.world, false);
  EXPECT_FALSE(ZarnelAdmob::state(*w.t.world).sbBarStatus);
  EXPECT_EQ(w.mediator.bannersHidden, 1);
  ZarnelAdmob::AdsBannerShow(*w.t.world, true);
  EXPECT_TRUE(ZarnelAdmob::state(*w.t.world).sbBarStatus);
  EXPECT_EQ(w.mediator.bannersShown, 1);
  // The second show in a row changes nothing, so the mediator's count stays at 1.
  ZarnelAdmob::AdsBannerShow(*w.t.world, true);
  EXPECT_EQ(w.mediator.bannersShown, 1);
}

TEST(AdmobBanner, TheFlagChangesWithoutAMediator) {
  TestWorld t;
  ASSERT_EQ(ZarnelAdmob::Instance(*t.world), nullptr);
  // Hide, show and hide again make the flag take both values, so a flag that waited for a mediator
  // would fail whatever its starting value.
  ZarnelAdmob::s_HideBannerView(*t.world);
  EXPECT_FALSE(ZarnelAdmob::state(*t.world).sbBarStatus);
  ZarnelAdmob::s_ShowBannerView(*t.world);
  EXPECT_TRUE(ZarnelAdmob::state(*t.world).sbBarStatus);
  ZarnelAdmob::AdsBannerShow(*t.world, false);
  EXPECT_FALSE(ZarnelAdmob::state(*t.world).sbBarStatus);
}
