// The feedback commands: pop-ups, homing shots and the screen the player saves.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/FeedbackCommands.h"
#include "feedback/BubbleInfoUGUI.h"
#include "os/AppPaths.h"
#include "tests/app/ConsoleRig.h"

using namespace engine;
using namespace engine::test;

// Scenes are registered but none is played. Each line must still come back as an answer with ok
// false and an error text, so a script can tell a refusal from silence. The words cover missing
// and surplus arguments, text or nan where a number belongs, and a value as large as 1e9.
TEST(FeedbackConsole, BadWordsAreRefused) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  const char* bad[] = {"popup",         "popup 1 2",    "popup a b c",   "popup 1 2 3 4", "popup 1e9 0 0",
                       "popup nan 0 0", "homing",       "homing a b c",  "homing Nobody", "homing Nobody -1",
                       "homing x fast", "overlay",      "overlay maybe", "key",           "key c d",
                       "popup 0 0 10",  "homing Player"};  // the last two: no level, no manager or weapon
  for (const char* line : bad) {
    Json answer = rig.run(line);
    EXPECT_EQ(answer["ok"], false) << line;
    EXPECT_TRUE(answer["error"].is_string()) << line;
  }
}

TEST(FeedbackConsole, PopUpsAndHomingShotsInALevel) {
  ConsoleRig rig;
  app::FeedbackEvents feedback(rig.events, *rig.world);
  content::registerScenes(*rig.world);
  rig.run("play 1");
  rig.console->execute("frames 2");
  // Takes the lines written so far, so that the answers to starting the level don't mix with what
  // the test reads later.
  rig.take();
  EXPECT_EQ(rig.run("popup 0 0 10")["ok"], true);
  Json state = rig.run("state");
  ASSERT_EQ(state["popUps"].size(), 1u);
  EXPECT_EQ(state["popUps"][0]["name"], "popUpText");

  Json launched = rig.run("homing Level1Dino1 60");
  ASSERT_EQ(launched["ok"], true) << launched.dump();
  EXPECT_EQ(launched["weapon"], "StartingWeapon");
  state = rig.run("state");
  ASSERT_EQ(state["homing"].size(), 1u);
  EXPECT_EQ(state["homing"][0]["target"], "Level1Dino1");
  EXPECT_EQ(state["homing"][0]["arrived"], false);
  // The shot was ordered at 60, so 70 m takes about 1.2 s and two seconds are enough for it to
  // arrive. The same wait outlasts the pop-up, which is checked below.
  rig.console->execute("wait 2");  // the level's first dinosaur stands some 70 m off
  std::vector<Json> lines = rig.take();
  int reached = 0;
  for (const Json& line : lines) {
    // value() gives "" for a line that has no event, such as the answer to the wait itself. Using
    // [] on a const object for a missing key is undefined in this JSON library.
    if (line.value("event", "") != "reached") continue;
    ++reached;
    EXPECT_EQ(line["target"], "Level1Dino1");
  }
  // Exactly one: a shot that reported its arrival again on later frames would fail here.
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(rig.run("state")["popUps"].empty());  // its second is over
}

TEST(FeedbackConsole, KeyCSavesTheScreenFromTheMenuAndTheOverlayOpens) {
  TempDirForConsole dir;
  {
    // The inner block destroys the rig and its world while dir still exists, so the directory
    // outlasts whatever was configured to write into it.
    GameRig rig;
    engine::appPaths(*rig.world).configure(dir.path);
    app::FeedbackEvents feedback(rig.events, *rig.world);
    rig.console->execute("key c");
    std::vector<Json> lines = rig.take();
    // The event comes before the command's own answer, and there is nothing else: the picture is
    // already saved and reported by the time `key c` is answered.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "screenshot");
    EXPECT_EQ(lines[0]["ok"], true) << lines[0].dump();
    const std::filesystem::path saved = lines[0]["path"].get<std::string>();
    EXPECT_EQ(saved.parent_path(), dir.path / "app" / "screenshots");
    EXPECT_EQ(std::filesystem::file_size(saved), lines[0]["bytes"].get<std::size_t>());
    EXPECT_EQ(lines[1]["command"], "key");

    EXPECT_EQ(rig.run("overlay on")["ok"], true);
    // The labels are read after one frame has run with the overlay open.
    rig.run("frames 1");
    Json overlay = rig.state()["overlay"];
    EXPECT_EQ(overlay["open"], true);
    // The game's overlay shows the frame time, then the engine log's newest lines.
    ASSERT_FALSE(overlay["labels"].empty());
    EXPECT_NE(overlay["labels"][0]["text"].get<std::string>().find(" ms, "), std::string::npos);
    bool screenshotLine = false;
    for (const Json& label : overlay["labels"]) {
      // rfind with position 0 matches only at the start of the text, so this asks whether a label
      // begins with "picPath:". That log line comes from the `key c` earlier in this same run,
      // which is why the overlay is opened after the picture is saved.
      screenshotLine = screenshotLine || label["text"].get<std::string>().rfind("picPath:", 0) == 0;
    }
    EXPECT_TRUE(screenshotLine) << overlay.dump();
  }
}
