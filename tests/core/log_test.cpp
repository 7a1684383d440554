/*
 * Checks that log lines arrive whole, that the recent-lines ring drops the oldest first, and that
 * a scope decides which log receives a line. The log functions write to the current log, which
 * LogScope replaces until it ends. The ring tests clear the current log first, because it may hold
 * lines from earlier tests.
 */
#include "core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  Log::current().clearRecent();
  for (int i = 0; i < static_cast<int>(Log::kRecentCapacity) + 10; ++i) logDebug("line %d", i);
  const auto& recent = Log::current().recent();
  ASSERT_EQ(recent.size(), Log::kRecentCapacity);
  EXPECT_EQ(recent.front().text, "line 10");
  EXPECT_EQ(recent.back().text, "line " + std::to_string(Log::kRecentCapacity + 9));
}

TEST(Log, RecentRingKeepsALongLineWhole) {
  Log::current().clearRecent();
  logInfo("short");
  logWarning("%s", std::string(2000, 'y').c_str());
  const auto& recent = Log::current().recent();
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent.front().text, "short");
  EXPECT_EQ(recent.back().level, LogLevel::Warning);
  EXPECT_EQ(recent.back().text, std::string(2000, 'y'));
  // Iterating must visit each stored line once: 5 characters of "short" plus 2000 make 2005.
  std::size_t walked = 0;
  for (const LogLine& line : recent) walked += line.text.size();
  EXPECT_EQ(walked, 2005u);
  Log::current().clearRecent();
}

TEST(Log, EachGameLogsIntoItsOwnLogWhileItsCodeRuns) {
  AppContext first;
  AppContext second;
  Log& a = first.service<Log>();
  Log& b = second.service<Log>();
  std::vector<std::string> heardByA;
  a.addSink([&heardByA](const LogLine& line) { heardByA.push_back(line.text); });
  {
    LogScope inA(a);
    logWarning("first");
    {
      // Scopes nest: when this one ends, a is current again, and "first again" goes there.
      LogScope inB(b);  // the second game's step in the middle of the first one's
      logWarning("second");
    }
    logInfo("first again");
  }
  // Both scopes have ended, so neither a nor b may receive this line.
  logInfo("outside");
  EXPECT_EQ(heardByA, (std::vector<std::string>{"first", "first again"}));
  ASSERT_EQ(b.recent().size(), 1u);
  EXPECT_EQ(b.recent().back().text, "second");
  EXPECT_EQ(a.recent().size(), 2u) << "nor do lines from outside any game reach a game's log";
}
