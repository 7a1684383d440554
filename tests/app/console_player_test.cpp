// The player's input, body and camera driven from the console.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "input/Input.h"
#include "tests/app/ConsoleRig.h"

using namespace engine;
using namespace engine::test;

TEST(ConsolePlayer, InputCommandsFeedTheNextFramesAndRejectBadWords) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  rig.run("play 1");
  rig.run("frames 2");
  // A level is already playing, so these refusals come from the words themselves: one missing, one
  // too many, one unknown, or a number out of range. Without a level the player commands would
  // fail whatever was typed.
  for (const char* line :
       {"input", "input axis Vertical", "input axis Nothing 1", "input axis Vertical x", "input button Jump",
        "input button Jump sideways", "input button Nothing tap", "input scroll", "input scroll much",
        "camera now", "player jump", "player place 1 2", "player place 1 2 x", "player stance sitting",
        "player aim maybe", "player underwater", "time scale -1", "time scale fast"}) {
    EXPECT_EQ(rig.run(line)["ok"], false) << line;
  }
  EXPECT_EQ(rig.run("input axis Mouse X 0.5")["axis"], "Mouse X");  // names may hold spaces
  EXPECT_EQ(rig.run("input button Jump tap")["ok"], true);
  EXPECT_EQ(rig.run("input scroll 0.25")["ok"], true);
  // The tap and the scroll wait for a frame to carry them. This first frame sees the button go
  // down and the scroll amount; the next sees the button released and the scroll back at zero.
  rig.run("frames 1");
  Input& input = rig.world->service<Input>();
  EXPECT_TRUE(input.getButtonDown("Jump"));
  EXPECT_FLOAT_EQ(input.getAxis(Input::kScrollWheel), 0.25f);
  rig.run("frames 1");
  EXPECT_TRUE(input.getButtonUp("Jump"));
  EXPECT_FLOAT_EQ(input.getAxis(Input::kScrollWheel), 0.0f);
  EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.5f);  // held until changed
}

TEST(ConsolePlayer, PlayerAndCameraShowAndSetThePlayersState) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  // The same two commands succeed once a level is playing, so what they need is the scene and not
  // other words.
  EXPECT_EQ(rig.run("camera")["ok"], false);  // no camera outside a level
  EXPECT_EQ(rig.run("player")["ok"], false);
  rig.run("play 1");
  rig.run("wait 2");
  Json player = rig.run("player")["player"];
  EXPECT_EQ(player["stance"], "standing");
  EXPECT_EQ(player["grounded"], true);
  Json camera = rig.run("camera")["camera"];
  EXPECT_EQ(camera["ready"], true);
  EXPECT_EQ(camera["mode"], "first");
  EXPECT_TRUE(camera["kit"].contains("gunDown"));

  EXPECT_EQ(rig.run("player stance crouching")["stance"], "crouching");
  EXPECT_EQ(rig.run("player aim on")["aiming"], true);
  EXPECT_EQ(rig.run("player underwater on")["underwater"], true);
  // The answers above only echo the setting. A second of frames must pass with the stance, aim and
  // water still in force, which shows that the player's own updates do not reset them.
  rig.run("wait 1");
  Json state = rig.run("state");
  EXPECT_EQ(state["player"]["stance"], "crouching");
  EXPECT_EQ(state["player"]["aiming"], true);
  EXPECT_EQ(state["camera"]["viewUnderwater"], true);
  EXPECT_NEAR(state["camera"]["dampOrg"].get<double>(), 1.0, 0.01);

  // A teleport moves the view at once; a plain placement lets it trail.
  rig.run("player teleport 30 5 30");
  rig.run("frames 1");
  camera = rig.run("camera")["camera"];
  EXPECT_NEAR(camera["tempLerpPos"][0].get<double>(), 30.0, 1e-3);
  // The view settles at 30 first, so that the next placement starts from a known point. The move
  // is 10 along x, and a value below 39 one frame later means the view still has more than 1 to
  // go.
  rig.run("wait 1");
  rig.run("player place 40 5 30");
  rig.run("frames 1");
  camera = rig.run("camera")["camera"];
  EXPECT_LT(camera["tempLerpPos"][0].get<double>(), 39.0);
  EXPECT_EQ(rig.run("time scale 0.5")["timeScale"], 0.5);
  EXPECT_FLOAT_EQ(rig.world->timeScale(), 0.5f);
}

TEST(ConsolePlayer, WallsAndWeaponsForTheThirdPersonView) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  EXPECT_EQ(rig.run("weapon select 1")["ok"], false);  // no level
  rig.run("play 1");
  rig.run("frames 2");
  // Each collider line breaks one thing: too few numbers, an unknown shape, a negative size, layer
  // 32, or a layer that is no number.
  for (const char* line :
       {"collider", "collider box w 1 2 3 1 1", "collider sphere w 1 2 3 1 1 1",
        "collider box w 1 2 3 1 -1 1", "collider box w 1 2 3 1 1 1 32", "collider box w 1 2 3 1 1 1 x",
        "weapon", "weapon select", "weapon select 9", "weapon select two", "weapon scoped maybe"}) {
    EXPECT_EQ(rig.run(line)["ok"], false) << line;
  }
  // Six numbers give the centre and the size, and the layer is then 10. A seventh number, as in
  // the next collider, sets the layer itself.
  Json wall = rig.run("collider box Wall 26 1 25 4 3 0.5");
  EXPECT_EQ(wall["layer"], 10);
  EXPECT_NE(rig.world->find("Wall"), nullptr);
  EXPECT_EQ(rig.run("collider box Low 0 0 0 1 1 1 3")["layer"], 3);
  EXPECT_EQ(rig.run("weapon select 1")["slot"], 1);
  EXPECT_EQ(rig.run("weapon scoped on")["scoped"], true);
  rig.run("input button CameraToggle tap");
  // The toggle is read by a running frame, so the mode is asked for only after frames have passed.
  rig.run("frames 2");
  EXPECT_EQ(rig.run("camera")["camera"]["mode"], "third");
}

TEST(ConsolePlayer, AScriptedWalkWithAJumpLagsLandsAndLevelsOut) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  rig.run("play 1");
  rig.run("wait 2");
  rig.run("input axis Vertical 1");
  rig.run("wait 0.5");
  Json player = rig.run("player")["player"];
  Json camera = rig.run("camera")["camera"];
  EXPECT_EQ(player["moving"], true);
  // The follow point trails the walking player.
  double gap = std::hypot(player["position"][0].get<double>() - camera["tempLerpPos"][0].get<double>(),
                          player["position"][2].get<double>() - camera["tempLerpPos"][2].get<double>());
  // Only x and z enter the gap, so height differences do not count. The lower limit proves that
  // the point trails, the upper one that it keeps up with the walk.
  EXPECT_GT(gap, 0.05);
  EXPECT_LT(gap, 1.0);
  // The clock is noted at the tap, so that a landing from before the jump cannot satisfy the check
  // below.
  double jumpedAt = rig.run("input button Jump tap")["t"].get<double>();
  rig.run("frames 2");
  EXPECT_EQ(rig.run("player")["player"]["jumping"], true);
  rig.run("wait 1");
  camera = rig.run("camera")["camera"];
  EXPECT_GT(camera["landStartTime"].get<double>(), jumpedAt);  // a landing after the jump
  // An axis keeps its value until changed, so the walk has to be ended explicitly before the
  // camera can come to rest.
  rig.run("input axis Vertical 0");
  rig.run("wait 2");
  camera = rig.run("camera")["camera"];
  double roll = camera["localEuler"][2].get<double>();
  // Euler angles may wrap: a roll of -0.02 can read as 359.98, and min(359.98, 0.02) gives 0.02,
  // the true distance from level.
  EXPECT_LT(std::min(roll, 360.0 - roll), 0.05);
  EXPECT_EQ(camera["landValue"], 0.0);
}
