#include "core/Log.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

TEST(Log, CaptureSeesLevelsAndLongLines) {
  LogCapture capture;
  logInfo("hello %d", 7);
  logWarning("%s", std::string(2000, 'x').c_str());
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0].text, "hello 7");
  EXPECT_EQ(capture.lines()[1].level, LogLevel::Warning);
  EXPECT_EQ(capture.lines()[1].text.size(), 2000u);
  EXPECT_EQ(capture.count(LogLevel::Warning), 1u);
}

TEST(Log, RecentRingKeepsTheNewestLines) {
  Log::instance().clearRecent();
  for (int i = 0; i < static_cast<int>(Log::kRecentCapacity) + 10; ++i) logDebug("line %d", i);
  const auto& recent = Log::instance().recent();
  ASSERT_EQ(recent.size(), Log::kRecentCapacity);
  EXPECT_EQ(recent.front().text, "line 10");
  EXPECT_EQ(recent.back().text, "line " + std::to_string(Log::kRecentCapacity + 9));
}

TEST(Log, RecentRingKeepsALongLineWhole) {
  Log::instance().clearRecent();
  logInfo("short");
  logWarning("%s", std::string(2000, 'y').c_str());
  const auto& recent = Log::instance().recent();
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent.front().text, "short");
  EXPECT_EQ(recent.back().level, LogLevel::Warning);
  EXPECT_EQ(recent.back().text, std::string(2000, 'y'));
  std::size_t walked = 0;
  for (const LogLine& line : recent) walked += line.text.size();
  EXPECT_EQ(walked, 2005u);
  Log::instance().clearRecent();
}
