/*
 * Checks the size that each World's Screen reports: the default, the result of valid and negative
 * resizes, and the separation between two games.
 */
#include "os/Screen.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/World.h"

using namespace engine;

TEST(Screen, StartsAsLandscapeFullHd) {
  World world;
  EXPECT_EQ(screen(world).width(), 1920);
  EXPECT_EQ(screen(world).height(), 1080);
}

TEST(Screen, KeepsTheLastValidSize) {
  World world;
  // The cases run in order on one World, so each refused size expects what the case before it
  // left: -1x600 and 800x-600 both keep the 0x0 of the minimised window.
  const struct {
    int width, height;
    int expectedWidth, expectedHeight;
    bool warns;
  } cases[] = {
      {2048, 1536, 2048, 1536, false}, {0, 0, 0, 0, false},  // a minimised window
      {-1, 600, 0, 0, true},           {800, -600, 0, 0, true}, {800, 600, 800, 600, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    LogCapture log;
    screen(world).setSize(c.width, c.height);
    EXPECT_EQ(screen(world).width(), c.expectedWidth);
    EXPECT_EQ(screen(world).height(), c.expectedHeight);
    EXPECT_EQ(log.count(LogLevel::Warning), c.warns ? 1u : 0u);
  }
}

TEST(Screen, EachGameHasItsOwn) {
  // Declared before the worlds, so they are destroyed after the worlds that were given their
  // addresses.
  AppContext first;
  AppContext second;
  World a(std::make_unique<ManualClock>(), &first);
  World b(std::make_unique<ManualClock>(), &second);
  screen(a).setSize(640, 360);
  screen(a).setSafeArea({10, 0, 10, 0});
  EXPECT_EQ(screen(b).width(), Screen::kDefaultWidth)
      << "a resize of one game's window leaves the other's alone";
  EXPECT_EQ(screen(b).height(), Screen::kDefaultHeight);
  EXPECT_EQ(screen(b).safeArea().left, 0);
  EXPECT_EQ(screen(a).width(), 640);
}
