#include "os/Screen.h"

#include <gtest/gtest.h>

#include "core/Log.h"

using namespace engine;

namespace {
class ScreenTest : public ::testing::Test {
 protected:
  ~ScreenTest() override { Screen::instance().reset(); }
};
}  // namespace

TEST_F(ScreenTest, StartsAsLandscapeFullHd) {
  EXPECT_EQ(Screen::instance().width(), 1920);
  EXPECT_EQ(Screen::instance().height(), 1080);
}

TEST_F(ScreenTest, KeepsTheLastValidSize) {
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
    Screen::instance().setSize(c.width, c.height);
    EXPECT_EQ(Screen::instance().width(), c.expectedWidth);
    EXPECT_EQ(Screen::instance().height(), c.expectedHeight);
    EXPECT_EQ(log.count(LogLevel::Warning), c.warns ? 1u : 0u);
  }
  Screen::instance().reset();
  EXPECT_EQ(Screen::instance().width(), Screen::kDefaultWidth);
  EXPECT_EQ(Screen::instance().height(), Screen::kDefaultHeight);
}
