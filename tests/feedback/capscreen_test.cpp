/*
 * Checks the screenshot component from key press to finished file: the name, the spacing of
 * presses, what a failure leaves behind and which folders are refused. CaptureRig fixes what a
 * capture depends on (screen size, data folder, time zone and clock) and collects the reports the
 * component sends. A press goes in through the input service, and its report is expected once
 * pressC() returns. Two times are at work: runUntil() advances the world's real time, which spaces
 * the presses, while the time in the file name stands still at kMoment().
 */
#include "feedback/CapScreen.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/Log.h"
#include "input/Input.h"
#include "os/AppPaths.h"
#include "os/LocalTime.h"
#include "os/Screen.h"
#include "os/UtcClock.h"
#include "tests/core/TestWorld.h"
#include "tests/prefs/TempDir.h"

using namespace engine;
using hunt::CapScreen;
namespace fs = std::filesystem;

namespace {

// 2019-05-07 14:03:22.0457 UTC.
std::chrono::system_clock::time_point kMoment() {
  // The 45700 microseconds are 457 units of a ten-thousandth of a second, which become the last
  // field of the name, 0457.
  return std::chrono::system_clock::time_point(std::chrono::seconds(1557237802)) +
         std::chrono::microseconds(45700);
}

std::vector<std::uint8_t> readAll(const fs::path& path) {
  // A file that cannot be opened gives an empty vector, so check the size before indexing into the
  // result.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, most significant first, without a bounds check: b must hold at least at + 4
// bytes. Each byte is widened to 32 bits before its shift, because a plain byte would be promoted
// to signed int, where 128 or more shifted by 24 does not fit.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         std::uint32_t{b[at + 3]};
}

// A 64x32 screen, the data folder in a fresh temporary folder, local time in UTC pinned to
// kMoment, and a world with the capture component that has started (one frame run).
struct CaptureRig {
  // The order of these members matters: persistent is built from dir, cap and input come from the
  // world, and dir is destroyed last, after the world that writes into it.
  TempDir dir;
  fs::path persistent = dir.path() / "hunt";
  engine::test::TestWorld t;
  CapScreen& cap = t.world->createObject("CapScreen").addComponent<CapScreen>();
  Input& input = t.world->service<Input>();
  std::vector<CapScreen::Report> reports;

  explicit CaptureRig(fs::path applicationDir = {}) {
    // The zone belongs to the whole process and outlasts the rig, and tzset() makes the C library
    // take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    screen(*t.world).setSize(64, 32);
    appPaths(*t.world).configure(persistent, applicationDir);
    utcClock(*t.world).setFixed(kMoment());
    CapScreen::onCaptured(t.world->context()) = [this](const CapScreen::Report& r) { reports.push_back(r); };
    t.frames(1);
  }
  // The handler points at this rig, and reports is destroyed before the world, so the handler has
  // to go before either of them.
  ~CaptureRig() { CapScreen::onCaptured(t.world->context()) = nullptr; }

  // Holds for a rig built without an application folder; with one given, the component aims
  // elsewhere.
  fs::path folder() const { return persistent / "app" / "screenshots"; }
  // Runs frames until `seconds` of real time have passed since the start.
  void runUntil(double seconds) {
    while (t.world->realSeconds() + 1e-9 < seconds) t.frames(1);
  }
  // One press of C, seen by the next frame; the key goes up on the frame after.
  void pressC() {
    // The release gets a frame of its own so that the next pressC() is a new press and not a key
    // still held.
    input.setKey("c", true);
    t.frames(1);
    input.setKey("c", false);
    t.frames(1);
  }
  std::size_t pictures() const {
    std::size_t n = 0;
    std::error_code ec;
    // With the error code a missing folder counts as 0 pictures instead of throwing. The
    // comparison adds 1 for a .png file and 0 for another.
    for (const auto& entry : fs::directory_iterator(folder(), ec)) n += entry.path().extension() == ".png";
    return n;
  }
};

}  // namespace

TEST(CapScreenName, FollowsTheLocalTimePattern) {
  struct Case {
    LocalDateTime at;
    const char* expected;
  };
  // The rows cover the padding: year 999 becomes 0999, a zero fraction 0000, and 9999 fills the
  // last field.
  const Case cases[] = {
      {{2019, 5, 7, 14, 3, 22, 457}, "screencapture_2019-05-07 14-03-22-0457.png"},
      {{2026, 12, 31, 0, 0, 0, 0}, "screencapture_2026-12-31 00-00-00-0000.png"},
      {{999, 1, 2, 23, 59, 59, 9999}, "screencapture_0999-01-02 23-59-59-9999.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(CapScreen::fileNameFor(c.at), c.expected);

  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(CapScreen::fileNameFor(toLocalTime(kMoment())), "screencapture_2019-05-07 14-03-22-0457.png");
  // In this notation the offset is what is added to local time to reach UTC, so -2 puts local time
  // ahead: 14:03 becomes 16:03.
  setenv("TZ", "UTC-2", 1);  // two hours east
  tzset();
  EXPECT_EQ(CapScreen::fileNameFor(toLocalTime(kMoment())), "screencapture_2019-05-07 16-03-22-0457.png");
  setenv("TZ", "UTC", 1);
  tzset();
}

TEST(CapScreen, CWritesAPngOfTheScreensSize) {
  CaptureRig rig;
  LogCapture log;
  // Moves past the first 0.2 s, in which a press is ignored.
  rig.runUntil(0.5);
  rig.pressC();
  ASSERT_EQ(rig.reports.size(), 1u);
  const CapScreen::Report& report = rig.reports[0];
  EXPECT_TRUE(report.ok) << report.error;
  EXPECT_EQ(report.path, rig.folder() / "screencapture_2019-05-07 14-03-22-0457.png");
  std::vector<std::uint8_t> png = readAll(report.path);
  // A PNG has 8 signature bytes, then a 4-byte length and a 4-byte chunk type, so the width sits
  // at 16 to 19 and the height at 20 to 23. Reading both needs 24 bytes.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(report.bytes, png.size());
  EXPECT_EQ(bigEndian(png, 16), 64u);
  EXPECT_EQ(bigEndian(png, 20), 32u);
  EXPECT_FALSE(rig.cap.isCapturing);
  EXPECT_TRUE(log.contains(LogLevel::Info, "picPath:" + report.path.string()));
  EXPECT_TRUE(log.contains(LogLevel::Info, "imagebytes:"));
  EXPECT_EQ(log.count(LogLevel::Warning), 0u);
  EXPECT_EQ(rig.pictures(), 1u);
  // No temporary file is left beside it.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(rig.folder())) ++files;
  EXPECT_EQ(files, 1u);
}

TEST(CapScreen, AcceptsAPressOnlyMoreThanAFifthOfASecondAfterTheLast) {
  CaptureRig rig;
  rig.pressC();  // within 0.2 s of the start
  EXPECT_TRUE(rig.reports.empty());
  rig.runUntil(0.5);
  rig.pressC();
  ASSERT_EQ(rig.reports.size(), 1u);
  const float accepted = rig.cap.lastPressTime;
  rig.runUntil(accepted + 0.1);
  rig.pressC();  // 0.1 s later: nothing
  EXPECT_EQ(rig.reports.size(), 1u);
  EXPECT_EQ(rig.cap.lastPressTime, accepted);
  EXPECT_EQ(rig.pictures(), 1u);

  // At 0.3 s the spacing alone would let the press through, so a refusal here must come from
  // isCapturing.
  rig.runUntil(accepted + 0.3);
  rig.cap.isCapturing = true;  // a capture running: the press is ignored and the time kept
  rig.pressC();
  EXPECT_EQ(rig.cap.lastPressTime, accepted);
  rig.cap.isCapturing = false;
  // This comes a few frames after the ignored press, well under 0.2 s. Had that press stored its
  // time, this one would be refused too.
  rig.pressC();
  EXPECT_EQ(rig.reports.size(), 2u);
  EXPECT_GT(rig.cap.lastPressTime, accepted);
}

TEST(CapScreen, AFailureWarnsFreesAndLetsTheNextCaptureWork) {
  CaptureRig rig;
  rig.runUntil(0.5);
  // With no pixels to read the capture fails, yet its report still carries the path the picture
  // would have had, and the warning names it.
  screen(*rig.t.world).setSize(0, 0);
  LogCapture log;
  rig.pressC();
  ASSERT_EQ(rig.reports.size(), 1u);
  EXPECT_FALSE(rig.reports[0].ok);
  EXPECT_EQ(rig.reports[0].bytes, 0u);
  EXPECT_NE(rig.reports[0].error.find("no pixels"), std::string::npos);
  EXPECT_TRUE(log.contains(LogLevel::Warning, rig.reports[0].path.string()));
  EXPECT_FALSE(rig.cap.isCapturing);
  EXPECT_EQ(rig.pictures(), 0u);

  screen(*rig.t.world).setSize(64, 32);
  // Leaves about half a second since the failed press, so the spacing rule cannot be what stops
  // the second capture.
  rig.runUntil(1.0);
  rig.pressC();
  ASSERT_EQ(rig.reports.size(), 2u);
  EXPECT_TRUE(rig.reports[1].ok) << rig.reports[1].error;
  EXPECT_EQ(rig.pictures(), 1u);
}

TEST(CapScreen, ACaptureUnderATakenNameKeepsTheEarlierFile) {
  CaptureRig rig;
  fs::create_directories(rig.folder());
  const fs::path taken = rig.folder() / "screencapture_2019-05-07 14-03-22-0457.png";
  { std::ofstream(taken) << "older picture"; }
  rig.runUntil(0.5);
  rig.pressC();
  rig.runUntil(1.0);
  rig.pressC();  // the clock stands still: the same name again
  ASSERT_EQ(rig.reports.size(), 2u);
  EXPECT_TRUE(rig.reports[0].ok && rig.reports[1].ok);
  // The first capture finds the plain name taken and gets _1; the second finds both taken and gets
  // _2. The number goes before the extension, so the files still count as .png.
  EXPECT_EQ(rig.reports[0].path.filename(), "screencapture_2019-05-07 14-03-22-0457_1.png");
  EXPECT_EQ(rig.reports[1].path.filename(), "screencapture_2019-05-07 14-03-22-0457_2.png");
  std::vector<std::uint8_t> older = readAll(taken);
  EXPECT_EQ(std::string(older.begin(), older.end()), "older picture");
  // The older file holds plain text but ends in .png, so it is counted with the two captures.
  EXPECT_EQ(rig.pictures(), 3u);
}

TEST(CapScreen, RefusesAFolderOutsideTheDataFolderOrOneThatCannotBeMade) {
  {
    TempDir other;
    CaptureRig rig(other.path() / "elsewhere" / "data");  // its screenshots would leave the data folder
    rig.runUntil(0.5);
    LogCapture log;
    rig.pressC();
    ASSERT_EQ(rig.reports.size(), 1u);
    EXPECT_FALSE(rig.reports[0].ok);
    EXPECT_NE(rig.reports[0].error.find("outside the data folder"), std::string::npos);
    // The refusal must come before a folder is made: not even an empty one may appear outside.
    EXPECT_FALSE(fs::exists(other.path() / "elsewhere" / "screenshots"));
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_FALSE(log.contains(LogLevel::Info, "picPath:"));
    EXPECT_FALSE(rig.cap.isCapturing);
  }
  {
    TempDir outside;
    CaptureRig rig;
    fs::create_directories(rig.folder().parent_path());
    // Judged by its text the path lies inside the data folder; it leads out only once the link is
    // followed, so the check has to resolve links.
    fs::create_directory_symlink(outside.path(), rig.folder());  // a link out of the data folder
    rig.runUntil(0.5);
    rig.pressC();
    ASSERT_EQ(rig.reports.size(), 1u);
    EXPECT_FALSE(rig.reports[0].ok);
    EXPECT_NE(rig.reports[0].error.find("outside the data folder"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(outside.path()));
  }
  {
    CaptureRig rig;
    // Makes the parent alone, so that the last name is free for the plain file that blocks the
    // folder.
    fs::create_directories(rig.folder().parent_path());
    { std::ofstream(rig.folder()) << "a file where the folder goes"; }
    rig.runUntil(0.5);
    rig.pressC();
    ASSERT_EQ(rig.reports.size(), 1u);
    EXPECT_FALSE(rig.reports[0].ok);
    EXPECT_NE(rig.reports[0].error.find("cannot make the folder"), std::string::npos);
    EXPECT_FALSE(rig.cap.isCapturing);
  }
}

namespace {
// Deactivates an object in its late frame step once asked, stopping that object's routines.
class Deactivator : public Component {
 public:
  GameObject* victim = nullptr;

 protected:
  void onLateUpdate() override {
    if (victim) victim->setActive(false);
    // Cleared after one use, or the object would be switched off again in the frame after the test
    // turns it back on.
    victim = nullptr;
  }
};
}  // namespace

TEST(CapScreen, ACaptureStoppedBeforeTheFrameEndedDoesNotBlockTheNext) {
  CaptureRig rig;
  auto& stopper = rig.t.world->createObject("Stopper").addComponent<Deactivator>();
  rig.runUntil(0.5);
  stopper.victim = &rig.cap.gameObject();
  rig.pressC();
  // The press was taken in this frame, but the late step switched the object off before the
  // picture was made: no report came, and isCapturing was left set.
  EXPECT_TRUE(rig.reports.empty());
  EXPECT_TRUE(rig.cap.isCapturing);
  rig.cap.gameObject().setActive(true);
  rig.runUntil(1.0);
  // The flag left over from the stopped capture must not hold back this press once the object is
  // active again.
  rig.pressC();
  ASSERT_EQ(rig.reports.size(), 1u);
  EXPECT_TRUE(rig.reports[0].ok) << rig.reports[0].error;
  EXPECT_FALSE(rig.cap.isCapturing);
}
