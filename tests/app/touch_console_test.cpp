/*
 * Plays the game through the console's text commands, with scripted fingers, and checks the JSON
 * answers. A command goes to the console, the answer is written to the event stream's file, and
 * the rig reads it back from there, so the tests see just what a user of that file would. State
 * carries over from command to command: a level is started first, waits or frames let the game
 * take up the input, and a finger keeps its id from down through move to up. Most checks compare
 * readings taken before and after the input.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/EventStream.h"
#include "app/HeadlessRunner.h"
#include "content/Scenes.h"
#include "core/World.h"
#include "os/Screen.h"
#include "prefs/PrefsStore.h"

using namespace engine;
using Json = nlohmann::json;

namespace {
// The console over a fresh world with the game's scenes, on a 1920 x 1080 screen.
struct TouchConsoleRig {
  // The process id in the name keeps test programs running at the same time from sharing one file.
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("hunt-touch-console-" + std::to_string(::getpid()) + ".jsonl");
  // Members are destroyed in reverse order, so the console and the runner, which are built on the
  // world and the events, go before them. Keep the world declared first.
  std::unique_ptr<World> world = std::make_unique<World>(std::make_unique<ManualClock>(1.0 / 60.0));
  app::EventStream events;
  std::optional<app::HeadlessRunner> runner;
  std::optional<app::Console> console;
  // Lines of the event file already taken by earlier commands.
  std::size_t read = 0;

  TouchConsoleRig() {
    std::string problem;
    EXPECT_TRUE(events.open(file.string(), problem)) << problem;
    events.attach(*world);
    runner.emplace(*world, events, std::nullopt);
    console.emplace(*world, events, *runner);
    content::registerScenes(*world);
  }
  ~TouchConsoleRig() { std::filesystem::remove(file); }

  // Executes one command and returns the first new line that has a "command" key. The file is read
  // from its start each time and the first `read` lines are skipped; other new events are parsed,
  // counted and dropped. With no answer the test fails and a null Json comes back, so that later
  // lookups do not find a stale answer.
  Json run(const std::string& command) {
    console->execute(command);
    std::ifstream in(file);
    std::vector<Json> lines;
    std::string text;
    for (std::size_t i = 0; std::getline(in, text); ++i) {
      if (i >= read) lines.push_back(Json::parse(text));
    }
    read += lines.size();
    for (const Json& line : lines) {
      if (line.contains("command")) return line;
    }
    ADD_FAILURE() << "no answer to " << command;
    return Json();
  }
  // For touches that must be accepted: a refusal fails the test here. Bad lines go through run()
  // instead.
  Json touch(const char* phase, int id, double x, double y) {
    Json answer = run("touch " + std::string(phase) + " " + std::to_string(id) + " " + std::to_string(x) +
                      " " + std::to_string(y));
    EXPECT_EQ(answer["ok"], true) << answer.dump();
    return answer;
  }
};

// Centres on the 1920 x 1080 screen, from the controls' layout in screen heights.
constexpr double kH = 1080.0, kW = 1920.0;
// In pixels: the stick's centre is at (291.6, 788.4) and its reach is 183.6, since 0.27 x 1080 =
// 291.6 and 0.17 x 1080 = 183.6. Screen y grows downwards, hence kH minus the distance from the
// bottom edge.
constexpr double kStickX = 0.27 * kH, kStickY = kH - 0.27 * kH, kStickReach = 0.17 * kH;
constexpr double kFireX = kW - 0.20 * kH, kFireY = kH - 0.24 * kH;
constexpr double kViewX = kW - 0.26 * kH, kViewY = 0.20 * kH;
constexpr double kGunX = kW - 0.64 * kH, kGunY = kH - 0.10 * kH;
}  // namespace

// A player's first seconds with fingers only: the stick walks forward, a drag on the right half
// turns the view, the fire button shoots.
TEST(TouchConsole, AScriptedTouchSessionMovesTurnsAndFires) {
  TouchConsoleRig rig;
  rig.run("play 1");
  rig.run("wait 2");
  // Readings before any finger is down; the checks below use differences from these, not fixed
  // positions or ammo counts.
  const Json start = rig.run("player")["player"];
  const Json weaponBefore = rig.run("state")["weapon"];

  EXPECT_EQ(rig.touch("down", 1, kStickX, kStickY)["role"], "stick");
  // A smaller y is higher on the screen, so a drag up by the whole reach gives +1 on the stick's
  // second axis.
  Json forward = rig.touch("move", 1, kStickX, kStickY - kStickReach);
  EXPECT_NEAR(forward["stick"][1].get<double>(), 1.0, 1e-3);
  rig.run("wait 1");
  // The finger lifts at full deflection, yet the stick must read zero at once.
  EXPECT_EQ(rig.touch("up", 1, kStickX, kStickY - kStickReach)["stick"][1], 0.0);
  const Json walked = rig.run("player")["player"];
  // Only x and z count, so a change of height on uneven ground is not taken for walking.
  const double moved = std::hypot(walked["position"][0].get<double>() - start["position"][0].get<double>(),
                                  walked["position"][2].get<double>() - start["position"][2].get<double>());
  EXPECT_GT(moved, 1.0);

  EXPECT_EQ(rig.touch("down", 2, 1300.0, 300.0)["role"], "look");
  rig.touch("move", 2, 1300.0 + 0.1 * kH, 300.0);  // a tenth of the height: 12 degrees
  rig.touch("up", 2, 1300.0 + 0.1 * kH, 300.0);
  const Json turned = rig.run("player")["player"];
  double yaw = turned["yaw"].get<double>() - walked["yaw"].get<double>();
  // Brings the difference into -180 to 180, so that a turn across the wrap still reads as 12. From
  // 355 to 7 the raw difference is -348; -348 + 540 = 192, and 192 - 180 = 12.
  yaw = std::fmod(yaw + 540.0, 360.0) - 180.0;
  EXPECT_NEAR(yaw, 12.0, 0.5);

  Json fire = rig.touch("down", 3, kFireX, kFireY);
  EXPECT_EQ(fire["role"], "button");
  EXPECT_EQ(fire["held"], Json::array({"Fire"}));
  rig.touch("up", 3, kFireX, kFireY);
  const Json weaponAfter = rig.run("state")["weapon"];
  // One press and lift is exactly one shot and one round, with no second shot from the lift.
  EXPECT_EQ(weaponAfter["shots"].get<int>(), weaponBefore["shots"].get<int>() + 1);
  EXPECT_EQ(weaponAfter["ammo"].get<int>(), weaponBefore["ammo"].get<int>() - 1);
}

// As the wheel does while the view button is held: one thumb holds VIEW, two fingers pinch.
TEST(TouchConsole, APinchZoomsTheThirdPersonOrbitWhileTheViewButtonIsHeld) {
  TouchConsoleRig rig;
  rig.run("play 1");
  rig.run("wait 2");
  // This first short tap switches to third person; the later, longer hold must leave the mode
  // alone.
  EXPECT_EQ(rig.touch("down", 9, kViewX, kViewY)["held"], Json::array({"CameraToggle"}));
  rig.touch("up", 9, kViewX, kViewY);
  rig.run("wait 2");
  ASSERT_EQ(rig.run("camera")["camera"]["mode"], "third");
  const double before = rig.run("camera")["camera"]["zoomDistance"].get<double>();
  rig.touch("down", 9, kViewX, kViewY);
  rig.run("wait 0.6");  // held past a tap, so the lift keeps third person
  // Finger 9 stays on the button, so these two are the second and third fingers down. The later of
  // the pair turns the gesture into a pinch.
  rig.touch("down", 1, 1000.0, 300.0);
  EXPECT_EQ(rig.touch("down", 2, 1100.0, 300.0)["role"], "pinch");
  // The gap between the fingers grows from 100 to 300 pixels in steps of 50.
  for (int step = 1; step <= 4; ++step) rig.touch("move", 2, 1100.0 + 50.0 * step, 300.0);
  rig.touch("up", 2, 1300.0, 300.0);
  rig.touch("up", 1, 1000.0, 300.0);
  const double spread = rig.run("camera")["camera"]["zoomDistance"].get<double>();
  EXPECT_LT(spread, before - 0.5);  // fingers apart bring the camera in, as the wheel forward does
  // The same path backwards, from 300 to 100 pixels, must take the camera out again. Both fingers
  // were lifted first, so this is a new pinch.
  rig.touch("down", 1, 1000.0, 300.0);
  rig.touch("down", 2, 1300.0, 300.0);
  for (int step = 1; step <= 4; ++step) rig.touch("move", 2, 1300.0 - 50.0 * step, 300.0);
  rig.touch("up", 2, 1100.0, 300.0);
  rig.touch("up", 1, 1000.0, 300.0);
  EXPECT_GT(rig.run("camera")["camera"]["zoomDistance"].get<double>(), spread + 0.5);
  rig.touch("up", 9, kViewX, kViewY);
  rig.run("frames 2");
  EXPECT_EQ(rig.run("camera")["camera"]["mode"], "third");
}

// The switch button steps through the carried weapons only, round to the first.
TEST(TouchConsole, TheGunButtonSelectsTheNextCarriedWeapon) {
  TouchConsoleRig rig;
  // Set before the level starts, so that the weapons are carried from its first frame.
  engine::prefs(*rig.world).setInt("gun0", 1);  // slot 2
  engine::prefs(*rig.world).setInt("gun2", 1);  // slot 4
  rig.run("play 1");
  rig.run("wait 1");
  std::vector<int> slots{rig.run("state")["weapon"]["slot"].get<int>()};
  for (int tap = 0; tap < 3; ++tap) {
    rig.touch("down", 1, kGunX, kGunY);
    rig.touch("up", 1, kGunX, kGunY);
    slots.push_back(rig.run("state")["weapon"]["slot"].get<int>());
  }
  // Starts on slot 4, goes round to 1, then to 2, and passes over slot 3, which is not carried,
  // back to 4.
  EXPECT_EQ(slots, (std::vector<int>{4, 1, 2, 4}));
}

TEST(TouchConsole, TheControlsShowAfterAFingerAndHideAfterAKey) {
  TouchConsoleRig rig;
  rig.run("play 1");
  rig.run("frames 2");
  // Without arguments the command only reports, so asking does not itself bring the controls up.
  EXPECT_EQ(rig.run("touch")["shown"], false);
  Json down = rig.touch("down", 1, 1300.0, 300.0);
  EXPECT_EQ(down["shown"], true);
  EXPECT_EQ(down["levelControls"], true);
  EXPECT_EQ(down["stickShown"], true);
  EXPECT_EQ(down["fingers"], 1);
  EXPECT_EQ(rig.touch("up", 1, 1300.0, 300.0)["fingers"], 0);
  // A key hides the controls, and the next finger must bring them back.
  rig.run("key w");
  EXPECT_EQ(rig.run("touch")["shown"], false);
  rig.touch("down", 2, 1300.0, 300.0);
  EXPECT_EQ(rig.run("touch")["shown"], true);
  rig.touch("up", 2, 1300.0, 300.0);
}

// Covers missing and surplus arguments, an unknown phase, ids that are negative, fractional or one
// past the largest 32-bit int, and points off the screen. The last valid pixel is 1919 by 1079, so
// 1920 and 1080 are already outside.
TEST(TouchConsole, BadTouchLinesGetAnErrorLine) {
  TouchConsoleRig rig;
  for (const char* line :
       {"touch down", "touch down 1 2", "touch press 1 2 3", "touch down -1 2 3", "touch down 1.5 2 3",
        "touch down 1 nan 3", "touch down 1 2 inf", "touch down 1 1920 3", "touch down 1 3 1080",
        "touch move 1 -2 3", "touch up 2147483648 1 1", "touch down 1 2 3 4"}) {
    Json answer = rig.run(line);
    EXPECT_EQ(answer["ok"], false) << line;
    EXPECT_TRUE(answer["error"].is_string()) << line;
  }
  // A finger that never went down does nothing, and says so.
  EXPECT_EQ(rig.touch("up", 5, 10.0, 10.0)["role"], "none");
}
