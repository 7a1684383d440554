// The console itself: its words, its errors, its clock and its screenshots.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Log.h"
#include "input/Input.h"
#include "os/AppPaths.h"
#include "prefs/PrefsStore.h"
#include "tests/app/ConsoleRig.h"

using namespace engine;
using namespace engine::test;

TEST(Console, BadInputGetsAnErrorLineNeverACrash) {
  ConsoleRig rig;
  // Besides unknown commands, the list has words missing, left over, or of the wrong kind.
  // 99999999999 is all digits but does not fit a 32-bit int.
  const char* bad[] = {"dance", "wait", "wait -1", "wait soon", "wait nan", "frames 2.5", "frames -3",
                       "frames", "state now", "prefs set", "prefs set k", "prefs set k int",
                       "prefs set k int 12x", "prefs set k int 99999999999", "prefs set k bool 1",
                       "prefs set k float inf", "press", "quit now", "log more",
                       // beyond the stated bounds, which would otherwise never end
                       "wait 1e300", "wait 86400.5", "frames 9223372036854775807", "frames 10000001",
                       "play 31", "play -1", "play 2147483647"};
  for (const char* line : bad) {
    Json answer = rig.run(line);
    EXPECT_EQ(answer["ok"], false) << line;
    EXPECT_TRUE(answer["error"].is_string()) << line;
    // Refusals carry the clock and the frame number too, so a reader of the stream can place them
    // in time.
    EXPECT_TRUE(answer.contains("t") && answer.contains("frame")) << line;
  }
  // A refused set must store nothing, not even the leading 12 of "12x".
  EXPECT_EQ(engine::prefs(*rig.world).entries().size(), 0u);
}

TEST(Console, BlankAndCommentLinesAreSkipped) {
  ConsoleRig rig;
  // "\r" is what remains of an empty line that ended in CR LF. Nothing at all may be written for
  // these lines, not even an answer with ok.
  for (const char* line : {"", "   ", "# a note", "\r"}) rig.console->execute(line);
  EXPECT_TRUE(rig.take().empty());
}

TEST(Console, WaitAndFramesRunTheClock) {
  ConsoleRig rig;
  // The rig's clock steps 0.1 s a frame, so one second is 10 frames. "frames" counts what this
  // command ran and "frame" is the running total, which the 3 further frames bring to 13.
  Json wait = rig.run("wait 1");
  EXPECT_EQ(wait["ok"], true);
  EXPECT_EQ(wait["frames"], 10);
  EXPECT_EQ(wait["frame"], 10);
  EXPECT_NEAR(wait["t"].get<double>(), 1.0, 1e-9);
  Json frames = rig.run("frames 3");
  EXPECT_EQ(frames["frames"], 3);
  EXPECT_EQ(rig.world->time().frameCount, 13u);
  EXPECT_EQ(rig.run("wait 0")["frames"], 0);
}

TEST(Console, PrefsSetTakesTheRestOfTheLineVerbatim) {
  ConsoleRig rig;
  EXPECT_EQ(rig.run("prefs set coins int 123")["ok"], true);
  EXPECT_EQ(rig.run("prefs set volume float 0.25")["ok"], true);
  // One space after "text" separates; everything after it is the value. Two spaces were typed
  // before "two", so one is kept, and so is the space at the end. Quotes and the semicolon have no
  // special meaning.
  EXPECT_EQ(rig.run("prefs set name text  two  spaces; 'quoted' ")["ok"], true);
  PrefsStore& store = engine::prefs(*rig.world);
  EXPECT_EQ(store.getInt("coins", 0), 123);
  EXPECT_FLOAT_EQ(store.getFloat("volume", 0.0f), 0.25f);
  EXPECT_EQ(store.getString("name", ""), " two  spaces; 'quoted' ");
  // An all-blank value is kept as it stands, after the one separating space.
  EXPECT_EQ(rig.run("prefs set blank text    ")["ok"], true);
  // The default "<absent>" tells a stored blank or empty value from a key that was never written.
  EXPECT_EQ(store.getString("blank", "<absent>"), "   ");
  EXPECT_EQ(rig.run("prefs set empty text")["ok"], true);
  EXPECT_EQ(store.getString("empty", "<absent>"), "");
  // With these two gone, three keys remain. The listing goes by key and not by order of setting:
  // volume was set second but comes third, after name.
  store.deleteKey("blank");
  store.deleteKey("empty");

  Json listing = rig.run("prefs");
  ASSERT_EQ(listing["prefs"].size(), 3u);
  EXPECT_EQ(listing["prefs"][0], (Json{{"key", "coins"}, {"type", "int"}, {"value", 123}}));
  EXPECT_EQ(listing["prefs"][2]["type"], "float");
}

TEST(Console, PrefsDieAfterTakesOnlyAStepCountWithinItsBounds) {
  ConsoleRig rig;
  for (const char* line :
       {"prefs die-after", "prefs die-after 0", "prefs die-after -2", "prefs die-after 1.5",
        "prefs die-after soon", "prefs die-after 1000001", "prefs die-after 3 4"}) {
    Json answer = rig.run(line);
    EXPECT_EQ(answer["ok"], false) << line;
    EXPECT_EQ(answer["command"], "prefs die-after") << line;
  }
  // The upper bound itself is accepted, while 1000001 was refused above.
  Json armed = rig.run("prefs die-after 1000000");
  EXPECT_EQ(armed["ok"], true);
  EXPECT_EQ(armed["steps"], 1000000);
  engine::prefs(*rig.world).setWriteHookForTesting({});  // this process is the test's own
}

TEST(Console, LogShowsRecentLines) {
  ConsoleRig rig;
  {
    // The scope sends log calls to this world's log, and the inner braces end it before the second
    // warning. That warning therefore must not show up in the console's listing.
    LogScope game(engine::log(*rig.world));
    logWarning("something odd");
  }
  logWarning("from outside the game");
  Json answer = rig.run("log");
  ASSERT_EQ(answer["lines"].size(), 1u);
  EXPECT_EQ(answer["lines"][0]["level"], "warning");
  EXPECT_EQ(answer["lines"][0]["text"], "something odd");
}

TEST(Console, QuitAnswersThenEndsTheRun) {
  ConsoleRig rig;
  // The answer is written by the command, but the run ends in the runner's step, so the quit event
  // follows as a second line.
  rig.console->execute("quit");
  rig.runner->step();
  auto lines = rig.take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["command"], "quit");
  EXPECT_EQ(lines[1]["event"], "quit");
  EXPECT_TRUE(rig.runner->finished());
  EXPECT_EQ(rig.run("frames 5")["frames"], 0);  // nothing runs after the end
}

TEST(Console, MaxSecondsEndsAWaitEarly) {
  // At 0.1 s a frame the limit of 0.5 s allows 5 of the 100 frames asked for. The stop is reported
  // first, then the wait still gets its answer with the frames that really ran.
  ConsoleRig rig(0.5);
  rig.console->execute("wait 10");
  auto lines = rig.take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "stopped");
  EXPECT_EQ(lines[1]["frames"], 5);
}

TEST(Console, ClickNeedsAWindowAndAPixelOfIt) {
  ConsoleRig rig;
  for (const char* line : {"click", "click 10", "click x 10", "click -1 5", "click 5 99999", "click 1 2 3"}) {
    EXPECT_EQ(rig.run(line)["ok"], false) << line;
  }
  // This line is well formed, so it gets past the word checks and fails only because the rig has
  // no window. The error must say so.
  Json headless = rig.run("click 10 10");
  EXPECT_EQ(headless["ok"], false);
  EXPECT_NE(headless.dump().find("no window"), std::string::npos) << headless;
}

TEST(Console, ScreenshotNeverReplacesAFileNorWritesThroughALink) {
  TempDirForConsole dir;
  std::filesystem::create_directories(dir.path);
  const std::filesystem::path keep = dir.path / "keep.txt";
  std::ofstream(keep) << "precious";
  // Opening link.png for writing would overwrite keep.txt. The link therefore counts as a taken
  // name, and the picture goes to link_1.png.
  std::filesystem::create_symlink(keep, dir.path / "link.png");
  std::ofstream(dir.path / "shot.png") << "older picture";
  {
    ConsoleRig rig;
    // The data folder is the test's own folder, so these absolute paths lie inside it and only the
    // names are at issue.
    engine::appPaths(*rig.world).configure(dir.path);
    const struct {
      const char* name;
      const char* written;
    } cases[] = {{"link.png", "link_1.png"}, {"shot.png", "shot_1.png"}, {"new.png", "new.png"}};
    for (const auto& c : cases) {
      Json answer = rig.run("screenshot " + (dir.path / c.name).string());
      EXPECT_EQ(answer["ok"], true) << answer.dump();
      EXPECT_EQ(answer["path"], (dir.path / c.written).string()) << c.name;
    }
    // A path ending in a slash names a folder and leaves no file name to write.
    EXPECT_EQ(rig.run("screenshot " + dir.path.string() + "/")["ok"], false);
  }
  std::ifstream kept(keep), older(dir.path / "shot.png");
  std::string keptText, olderText;
  std::getline(kept, keptText);
  std::getline(older, olderText);
  EXPECT_EQ(keptText, "precious");
  EXPECT_EQ(olderText, "older picture");
}

// A screenshot lands in the data folder, whatever PATH says: a relative name is taken from there,
// and a path that leads out of it (absolute, "..", a link) is refused before anything is written.

TEST(Console, ScreenshotsStayInsideTheDataFolder) {
  TempDirForConsole dir;
  const std::filesystem::path data = dir.path / "data";
  const std::filesystem::path outside = dir.path / "elsewhere";
  std::filesystem::create_directories(data / "shots");
  std::filesystem::create_directories(outside);
  // The link sits inside the data folder but leads to its neighbour, so out/x.png looks like an
  // inner path and is not one.
  std::filesystem::create_directory_symlink(outside, data / "out");
  {
    ConsoleRig rig;
    engine::appPaths(*rig.world).configure(data);
    // Paths are judged by where they end up: shots/../back.png comes back to the data folder and
    // is accepted, while shots/../../x.png climbs one level above it. A folder that does not exist
    // is refused as well.
    const struct {
      std::string path;
      const char* written;  // below the data folder; null: refused
    } cases[] = {
        {"plain.png", "plain.png"},
        {"shots/inner.png", "shots/inner.png"},
        {(data / "shots" / "absolute.png").string(), "shots/absolute.png"},
        {"shots/../back.png", "back.png"},
        {"/dev/null", nullptr},
        {(outside / "x.png").string(), nullptr},
        {"../x.png", nullptr},
        {"shots/../../x.png", nullptr},
        {"out/x.png", nullptr},
        {"missing/x.png", nullptr},
        {"shots/..", nullptr},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path);
      // Taken before the command, to show that a refusal comes before any frame is run for the
      // picture.
      const auto frame = rig.world->time().frameCount;
      Json answer = rig.run("screenshot " + c.path);
      EXPECT_EQ(answer["ok"], c.written != nullptr) << answer.dump();
      if (c.written) {
        EXPECT_EQ(answer["path"], (data / c.written).string());
        EXPECT_TRUE(std::filesystem::is_regular_file(data / c.written));
      } else {
        EXPECT_NE(answer["error"].get<std::string>().find("refused"), std::string::npos) << answer.dump();
        EXPECT_EQ(rig.world->time().frameCount, frame) << "no frame runs for a refused path";
      }
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(outside)) << "nothing written through the link or beside the data";
  EXPECT_FALSE(std::filesystem::exists(dir.path / "x.png"));
  // A taken name gets _1 added, so this would be the file left behind if /dev/null were treated as
  // an ordinary existing picture.
  EXPECT_FALSE(std::filesystem::exists("/dev/null_1"));
}
