/*
 * Follows the banner from its first request, through the percentage draw and the load, to its
 * removal. The tests move time with the rig and compare the mediator's state with what the
 * simulated SDK shows. Whether a banner is wanted and whether one exists are separate facts, and
 * the tests set up both orders.
 */
#include <gtest/gtest.h>

#include "core/Random.h"
#include "tests/mediator/MediatorRig.h"

using namespace hunt;
using hunt::test::MediatorRig;

namespace {
// Asks the simulated SDK, not the mediator, so it tells what is on screen and not what was wished
// for.
bool bannerVisible(MediatorRig& rig) { return rig.admob.describe().bannerVisible; }
}  // namespace

TEST(MediatorBanner, TheFirstBannerComesTwoSecondsOfGameTimeAfterStartAndStaysHidden) {
  MediatorRig rig;
  rig.start();  // one second in
  EXPECT_FALSE(rig.state().banner);
  // Scale 0 stops game time while seconds() still counts real time, so these five seconds add
  // nothing to the wait.
  rig.t.world->setTimeScale(0.0f);
  rig.seconds(5.0);
  EXPECT_FALSE(rig.state().banner) << "the wait is game time";
  rig.t.world->setTimeScale(1.0f);
  // start() took 1.125 seconds, so this makes 2.625 of game time: the two-second wait plus the
  // half-second load.
  rig.seconds(1.5);
  ASSERT_TRUE(rig.state().banner);
  EXPECT_FALSE(ZarnelAdmob::state(*rig.t.world).sbBarStatus);
  EXPECT_FALSE(bannerVisible(rig)) << "loaded, and hidden because nobody asked to see it";
  ZarnelAdmob::s_ShowBannerView(*rig.t.world);
  EXPECT_TRUE(bannerVisible(rig));
  ZarnelAdmob::AdsBannerShow(*rig.t.world, false);
  EXPECT_FALSE(bannerVisible(rig));
}

TEST(MediatorBanner, TheWantedVisibilityIsKeptWithoutABannerAndALaterBannerObeysIt) {
  MediatorRig rig;
  rig.start();
  ZarnelAdmob::s_ShowBannerView(*rig.t.world);  // no banner yet
  EXPECT_TRUE(ZarnelAdmob::state(*rig.t.world).sbBarStatus);
  EXPECT_TRUE(rig.state().barWanted);
  rig.seconds(2.0);
  ASSERT_TRUE(rig.state().banner);
  EXPECT_TRUE(bannerVisible(rig));
}

TEST(MediatorBanner, ABannerRequestThatLosesItsDrawLeavesNoBannerAtAll) {
  MediatorRig rig;
  rig.admob.setFill(false);
  rig.start();
  rig.seconds(2.0);
  ASSERT_TRUE(rig.state().banner);
  ASSERT_TRUE(rig.state().bannerLoad.error);
  // A draw passes when it is at most the percentage. The lowest draw is 0, so -1 can't pass.
  ZarnelAdmob::state(*rig.t.world).s_showAdBar = -1;  // every draw loses
  rig.seconds(31.0);
  EXPECT_FALSE(rig.state().banner) << "the old banner went before the draw";
  EXPECT_EQ(rig.admob.describe().banners, 0u);
  ZarnelAdmob::state(*rig.t.world).s_showAdBar = 100;
  rig.seconds(100.0);
  EXPECT_FALSE(rig.state().banner) << "and nothing asks again";
}

TEST(MediatorBanner, TheDrawUsesTheStartPercentageOfTen) {
  // Seeds whose first banner draw lands on each side of 10.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    MediatorRig rig;
    // Reseeding before the mediator exists makes the banner's draw the first one from this seed,
    // which the twin generator then predicts. start() is not used because it would raise the
    // percentage to 100. A draw of exactly 10 still gives a banner.
    rig.t.world->random().reseed(seed);
    engine::Random twin(seed);
    rig.t.world->createObject("Ads").addComponent<ZarnelAdmob>();
    rig.seconds(3.0);
    EXPECT_EQ(rig.state().banner, twin.range(0, 100) <= 10);
  }
}

TEST(MediatorBanner, LeavingTheApplicationThroughTheBannerDestroysItForGood) {
  MediatorRig rig;
  rig.start();
  rig.seconds(2.0);
  ASSERT_TRUE(rig.state().banner);
  // Calls the handler directly, so the test needs no shown banner to be clicked.
  rig.mediator->HandleOnAdLeavingApplication();
  EXPECT_FALSE(rig.state().banner);
  EXPECT_EQ(rig.admob.describe().banners, 0u);
  rig.seconds(100.0);
  EXPECT_FALSE(rig.state().banner);
}
