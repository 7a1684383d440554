/*
 * Runs UrlOpener against a fake xdg-open, so that the tests can see exactly which arguments a real
 * child process receives. The fixture writes the script into a temp folder, puts that folder first
 * on PATH and names the output file in an environment variable the script reads. Tests that spawn
 * must wait for the children before they read the file. Headless tests check the record and the
 * listener instead, and the last test does so with two Worlds.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "core/World.h"
#include "os/UrlOpener.h"
#include "tests/prefs/TempDir.h"

using namespace engine;

namespace {
// Puts a fake xdg-open first on PATH that appends its argument count and each argument, one per
// bracketed line, to a file.
class UrlOpenerTest : public ::testing::Test {
 protected:
  UrlOpenerTest() {
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    std::string script = (bin_.path() / "xdg-open").string();
    std::ofstream(script) << "#!/bin/sh\n"
                             "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; }"
                             " >> \"$HUNT_FAKE_OPEN_OUT\"\n";
    // Without the execute bit the PATH search would pass over this script and could reach a real
    // xdg-open.
    chmod(script.c_str(), 0755);
    setenv("HUNT_FAKE_OPEN_OUT", out().c_str(), 1);
    setenv("PATH", (bin_.path().string() + ":" + savedPath_).c_str(), 1);
  }
  ~UrlOpenerTest() override {
    // Members are destroyed after this body, so the children are collected while the script's
    // folder still exists.
    opener_.waitForChildren();
    setenv("PATH", savedPath_.c_str(), 1);
    unsetenv("HUNT_FAKE_OPEN_OUT");
  }
  std::string out() const { return (bin_.path() / "argv.txt").string(); }
  // Gives an empty string when the file does not exist, which is how the tests see that the fake
  // never ran.
  std::string received() const {
    std::ifstream in(out());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TempDir bin_;
  std::string savedPath_;
  UrlOpener opener_;
};
}  // namespace

TEST_F(UrlOpenerTest, RefusesEmptyMalformedAndControlCharacterUrls) {
  // The NUL case passes its length, 22 (20 characters, the NUL and the x), because a string built
  // from the bare literal would end at the NUL.
  const std::string cases[] = {
      "",
      "www.example.com",  // no scheme
      "--help",           // would read as an option
      "-https://example.com",
      "1ttp://example.com",  // a scheme starts with a letter
      "ht tp://example.com",
      ":no-scheme",
      "https://example.com/\nrm -rf",  // control characters anywhere
      std::string("https://example.com/\0x", 22),
      "https://example.com/\t",
      "https://example.com/\x7f",
      "https://example.com/\x1b[2J",
  };
  UrlOpener& opener = opener_;
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    LogCapture log;
    EXPECT_FALSE(opener.openUrl(url));
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    for (const LogLine& line : log.lines()) {
      // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and
      // fail the comparison.
      for (char ch : line.text) EXPECT_GE(static_cast<unsigned char>(ch), 0x20);  // nothing raw in the log
    }
  }
  EXPECT_TRUE(opener.opened().empty());
  EXPECT_EQ(opener.spawnCount(), 0u);
  EXPECT_EQ(received(), "");
}

TEST_F(UrlOpenerTest, HeadlessRecordsAndLogsButNeverSpawns) {
  UrlOpener& opener = opener_;
  opener.setHeadless(true);
  std::deque<std::string> heard;
  opener.setListener([&](const std::string& url) { heard.push_back(url); });
  LogCapture log;
  EXPECT_TRUE(opener.openUrl("https://example.com/store"));
  EXPECT_TRUE(opener.openUrl("mailto:team@example.com"));
  EXPECT_FALSE(opener.openUrl("not a url"));
  const std::deque<std::string> accepted{"https://example.com/store", "mailto:team@example.com"};
  EXPECT_EQ(opener.opened(), accepted);
  EXPECT_EQ(heard, accepted);
  EXPECT_TRUE(log.contains(LogLevel::Info, "https://example.com/store"));
  EXPECT_EQ(opener.spawnCount(), 0u);
  EXPECT_EQ(opener.runningChildren(), 0u);
  EXPECT_EQ(received(), "");
}

TEST_F(UrlOpenerTest, DesktopHandsTheUrlOverAsOneArgumentWithoutAShell) {
  const std::string cases[] = {
      "https://example.com/a b  c",                            // spaces
      "https://example.com/?q=\"quoted\"&x='single'",          // quotes
      "https://example.com/;touch pwned;",                     // command separators
      "https://example.com/$(touch pwned)`touch pwned`$HOME",  // substitutions
      "https://example.com/*|>out<in\\",
  };
  UrlOpener& opener = opener_;
  std::string expected;
  for (const std::string& url : cases) {
    LogCapture log;
    EXPECT_TRUE(opener.openUrl(url));
    EXPECT_TRUE(log.contains(LogLevel::Info, url));
    opener.waitForChildren();  // one at a time, so the file keeps their order
    // The script writes the argument count and then each argument in brackets, so a 1 followed by
    // the whole URL shows that nothing was split or expanded.
    expected += "1\n[" + url + "]\n";
  }
  EXPECT_EQ(received(), expected);
  EXPECT_EQ(opener.spawnCount(), std::size(cases));
  EXPECT_EQ(opener.opened().size(), std::size(cases));
  // The touch commands in the URLs would have created this file in the current folder if a shell
  // had run them.
  EXPECT_FALSE(std::ifstream("pwned").good());

  // Every child has been collected: no zombies left behind.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  // waitpid gives 0 while a child is still running; -1 with ECHILD means this process has no
  // children left.
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(UrlOpenerTest, FinishedOpenersAreReapedWithoutBlocking) {
  UrlOpener& opener = opener_;
  ASSERT_TRUE(opener.openUrl("https://example.com/1"));
  ASSERT_TRUE(opener.openUrl("https://example.com/2"));  // reaps the first if it is done already
  // Even if both have exited by now, the second has not been reaped yet, so at least one is still
  // counted.
  EXPECT_GE(opener.runningChildren(), 1u);
  // Block until some child has exited but leave it unreaped, then let the opener collect it.
  for (int guard = 0; opener.runningChildren() > 0 && guard < 2; ++guard) {
    siginfo_t info{};
    // WNOWAIT leaves the exited child waitable, so the opener can still collect it. Each round
    // leaves at least one for reapFinished(), so two rounds are enough for two children.
    ASSERT_EQ(waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
    opener.reapFinished();
  }
  EXPECT_EQ(opener.runningChildren(), 0u);
}

TEST_F(UrlOpenerTest, MissingOpenerIsAWarningNotACrash) {
  // With only an empty folder on PATH no xdg-open can be found; the fixture's destructor brings
  // the old PATH back.
  TempDir empty;
  setenv("PATH", empty.path().c_str(), 1);
  LogCapture log;
  EXPECT_FALSE(opener_.openUrl("https://example.com"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "xdg-open"));
  EXPECT_EQ(opener_.runningChildren(), 0u);
}

TEST_F(UrlOpenerTest, RecordKeepsTheNewestUrls) {
  UrlOpener& opener = opener_;
  opener.setHeadless(true);
  for (std::size_t i = 0; i < UrlOpener::kRecordCapacity + 5; ++i) {
    opener.openUrl("https://example.com/" + std::to_string(i));
  }
  ASSERT_EQ(opener.opened().size(), UrlOpener::kRecordCapacity);
  // Five more URLs than fit are opened, numbered from 0, so 0 to 4 are dropped and 5 is the oldest
  // left.
  EXPECT_EQ(opener.opened().front(), "https://example.com/5");
}

TEST(UrlOpenerGames, EachGameKeepsItsOwnRecordAndListener) {
  World a;
  World b;
  std::vector<std::string> heardByB;
  // This test has no fixture and so no fake xdg-open; headless mode keeps a real one from being
  // started.
  urlOpener(a).setHeadless(true);
  urlOpener(b).setHeadless(true);
  urlOpener(b).setListener([&heardByB](const std::string& url) { heardByB.push_back(url); });
  EXPECT_TRUE(urlOpener(a).openUrl("https://example.com/a"));
  EXPECT_EQ(urlOpener(a).opened(), std::deque<std::string>{"https://example.com/a"});
  EXPECT_TRUE(urlOpener(b).opened().empty()) << "a link one game opens is not in the other's record";
  EXPECT_TRUE(heardByB.empty()) << "nor told to the other's listener";
}
