/*
 * Checks that the store routines open the right link at the right moment, and how StoreView reads
 * integers from text. The links are read back from the world's UrlOpener, which the fixture puts
 * in headless mode before each test. Making a routine has no effect; starting it on a component
 * opens the link.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "os/UrlOpener.h"
#include "services/QvGlobals.h"
#include "services/StoreView.h"
#include "tests/core/TestWorld.h"
#include "tests/services/ServicesPeer.h"

using engine::Routine;
using engine::UrlOpener;
using hunt::QvGlobals;
using hunt::StoreView;

namespace {
class Menu : public engine::Component {};

class StoreViewTest : public ::testing::Test {
 protected:
  StoreViewTest() { urls.setHeadless(true); }

  engine::test::TestWorld t;
  // The menu and the opener come out of t, so they must stay declared after it: members are built
  // in declaration order.
  Menu& menu = t.world->createObject("Menu").addComponent<Menu>();
  UrlOpener& urls = engine::urlOpener(*t.world);
};

const struct {
  const char* name;
  Routine (*make)(engine::World&);
  std::string url;
} kLinks[] = {
    {"RateGame", &StoreView::RateGame, "market://details?id=" + std::string(QvGlobals::BundleId)},
    {"MoreGame", &StoreView::MoreGame, "market://developer?id=" + std::string(StoreView::DeveloperId)},
};
}  // namespace

TEST_F(StoreViewTest, MakingTheRoutinesOpensNothing) {
  for (const auto& link : kLinks) {
    // The routine is dropped without being started, so its body must not have run by then.
    Routine routine = link.make(*t.world);
  }
  EXPECT_TRUE(urls.opened().empty());
}

TEST_F(StoreViewTest, StartingARoutineOpensItsLinkAtOnceAndEnds) {
  for (const auto& link : kLinks) {
    SCOPED_TRACE(link.name);
    urls.reset();
    // Headless mode is set again so that the test does not depend on what reset() does to it.
    urls.setHeadless(true);
    engine::RoutineHandle started = menu.startRoutine(link.make(*t.world));
    EXPECT_EQ(urls.opened(), std::deque<std::string>{link.url});
    // No frame has run yet, so the routine must reach its end within startRoutine itself.
    EXPECT_FALSE(menu.isRoutineRunning(started));

    menu.startRoutine(link.make(*t.world));  // every press opens the store again
    t.frames(2);
    EXPECT_EQ(urls.opened(), (std::deque<std::string>{link.url, link.url}));
  }
}

TEST(StoreViewStringToInt, TrimsBlanksAndReadsWholeDecimalIntegers) {
  // The failure result is -1, so a caller cannot tell it from a text that reads -1. The smallest
  // int is written as a subtraction because 2147483648 alone does not fit in int.
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"", -1},
      {" \t ", -1},
      {"42", 42},
      {"  42\t", 42},
      {"\n-7\r\n", -7},
      {"0", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", -1},
      {"4 2", -1},
      {"42abc", -1},
      {"abc", -1},
      {"+5", -1},
      {"3.0", -1},
      {"0x1A", -1},
      {"-", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(hunt::test::ServicesPeer::StringToInt(c.text), c.expected);
  }
}
