/*
 * Feeds buttons, keys and axes to the input service between frames and checks what a reader sees
 * once a frame has run. The tests build an InputRig, feed its Input, step the TestWorld and read
 * the service back; the first test reads through a component's frame step instead, so it sees the
 * state at the moment components run. Order matters: a feed shows only after the next frame, so a
 * read placed before the step gets the old state. No test sets up bindings, so names such as Jump
 * and keys such as space rely on the service's default table.
 */
#include "input/Input.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/World.h"
#include "tests/core/TestWorld.h"

using namespace engine;

namespace {

// Records, per frame, what a component's frame step saw of one button.
class ButtonWatcher : public Component {
 public:
  // Only a reference is kept, so the vector must stay alive for as long as frames run.
  explicit ButtonWatcher(std::vector<std::string>& seen) : seen_(seen) {}

 protected:
  void onUpdate() override {
    Input& in = world().service<Input>();
    std::string s;
    // The string has three fixed places for held, down and up: a press reads HD-, later held
    // frames H--, the release frame --U.
    s += in.getButton("Jump") ? 'H' : '-';
    s += in.getButtonDown("Jump") ? 'D' : '-';
    s += in.getButtonUp("Jump") ? 'U' : '-';
    seen_.push_back(s);
  }

 private:
  std::vector<std::string>& seen_;
};

struct InputRig {
  test::TestWorld t;
  // Bound from t, so t has to be declared first; seen in turn must exist before the constructor
  // body hands it to the watcher.
  Input& input = t.world->service<Input>();
  std::vector<std::string> seen;
  InputRig() { t.world->createObject("watcher").addComponent<ButtonWatcher>(seen); }
};

TEST(InputTest, EdgesLastExactlyOneFrameAndEveryFeedIsSeen) {
  // Each feed runs before the frame at its index; the component reads held/down/up in that frame.
  const struct {
    const char* what;
    std::vector<std::vector<int>> feeds;  // per frame: 1 down, 0 up (button), 11/10 (its key)
    // One string per frame, so it needs as many entries as feeds has inner lists.
    std::vector<std::string> expected;
  } cases[] = {
      {"hold and release", {{1}, {}, {}, {0}, {}}, {"HD-", "H--", "H--", "--U", "---"}},
      {"tap between two frames", {{1, 0}, {}, {}}, {"HD-", "--U", "---"}},
      {"key bound to the button", {{11}, {}, {10}, {}}, {"HD-", "H--", "--U", "---"}},
      {"button and key overlap", {{1}, {11}, {0}, {10}}, {"HD-", "H--", "H--", "--U"}},
      {"up without down", {{0}, {}}, {"---", "---"}},
  };
  // In the tap case both feeds arrive before one frame, yet the press must not be lost: frame 1
  // reads HD- and the release moves to frame 2. In the overlap case Jump stays held while either
  // source is down, so releasing the button in frame 3 gives H-- and only the key's release in
  // frame 4 gives --U.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig per case, so no held button or recorded frame carries over.
    InputRig rig;
    for (const auto& frame : c.feeds) {
      for (int f : frame) {
        // Codes from 10 up feed the space key, which is bound to Jump; the last digit is the
        // state.
        if (f >= 10)
          rig.input.setKey("space", f == 11);
        else
          rig.input.setButton("Jump", f == 1);
      }
      // Runs for an empty inner list too, which shows what a frame without feeds does.
      rig.t.frames(1);
    }
    EXPECT_EQ(rig.seen, c.expected);
  }
}

TEST(InputTest, AxesHoldTheirValueDeltasLastOneFrameKeysClamp) {
  InputRig rig;
  Input& in = rig.input;
  EXPECT_TRUE(in.setAxis("Horizontal", 0.5f));
  // Deltas fed before the same frame add up, 0.25 + 0.5 = 0.75, while setAxis replaces the held
  // value.
  EXPECT_TRUE(in.addAxisDelta(Input::kScrollWheel, 0.25f));
  EXPECT_TRUE(in.addAxisDelta(Input::kScrollWheel, 0.5f));
  rig.t.frames(1);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(in.getAxis(Input::kScrollWheel), 0.75f);
  rig.t.frames(1);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.5f);  // held until changed
  EXPECT_FLOAT_EQ(in.getAxis(Input::kScrollWheel), 0.0f);

  in.setKey("d", true);  // +1 on top of the held 0.5, clamped
  rig.t.frames(1);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 1.0f);
  in.setKey("a", true);  // both keys cancel
  rig.t.frames(1);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.5f);
  // The held part becomes 0 and only "a" stays down, so the axis reads 0 - 1 = -1.
  in.setAxis("Horizontal", 0.0f);
  in.setKey("d", false);
  rig.t.frames(1);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -1.0f);
}

TEST(InputTest, FeedsBetweenFramesWaitForTheNextFrame) {
  InputRig rig;
  rig.t.frames(1);
  rig.input.setButton("Jump", true);
  rig.input.setAxis("Vertical", 1.0f);
  // Still the state of the last frame, so a feed arriving between frames cannot change what is
  // read until the next one begins.
  EXPECT_FALSE(rig.input.getButton("Jump"));
  EXPECT_FLOAT_EQ(rig.input.getAxis("Vertical"), 0.0f);
  rig.t.frames(1);
  EXPECT_TRUE(rig.input.getButtonDown("Jump"));
  EXPECT_FLOAT_EQ(rig.input.getAxis("Vertical"), 1.0f);
}

TEST(InputTest, KeysHaveEdgesAndUnknownNamesAreRefused) {
  InputRig rig;
  Input& in = rig.input;
  // Press and release land before the same frame, so the tap is spread over two: the key reads
  // held and down in the first, up in the second.
  in.setKey("k", true);
  in.setKey("k", false);
  rig.t.frames(1);
  EXPECT_TRUE(in.getKey("k"));
  EXPECT_TRUE(in.getKeyDown("k"));
  rig.t.frames(1);
  EXPECT_TRUE(in.getKeyUp("k"));
  EXPECT_FALSE(in.getKey("k"));

  // Writes to an unknown name return false, and reads of one give the neutral value, 0 or false.
  EXPECT_FALSE(in.setAxis("No Such Axis", 1.0f));
  EXPECT_FALSE(in.addAxisDelta("No Such Axis", 1.0f));
  EXPECT_FALSE(in.setButton("NoSuchButton", true));
  EXPECT_FLOAT_EQ(in.getAxis("No Such Axis"), 0.0f);
  EXPECT_FALSE(in.getButton("NoSuchButton"));
  EXPECT_FALSE(in.getKeyDown("never fed"));
}

TEST(InputTest, AValueThatIsNotAFiniteNumberIsRefusedAndTheAxisKeepsItsValue) {
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
  for (float value : bad) {
    SCOPED_TRACE(value);
    InputRig rig;
    Input& in = rig.input;
    // Set first, so that a refused value which still reached the axis would show; a NaN added to
    // 0.5 would leave NaN.
    in.setAxis("Mouse X", 0.5f);
    EXPECT_FALSE(in.setAxis("Mouse X", value));
    EXPECT_FALSE(in.addAxisDelta("Mouse X", value));
    EXPECT_FALSE(in.addAxisDelta(Input::kScrollWheel, value));
    rig.t.frames(1);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.5f);
    EXPECT_FLOAT_EQ(in.getAxis(Input::kScrollWheel), 0.0f);
  }
}

TEST(InputTest, TheKeyTableIsBoundedAndItsKeysWorkWhenFull) {
  InputRig rig;
  Input& in = rig.input;
  int accepted = 0;
  // Each name is new, so an accepted call takes up a table entry even though the key is fed as up.
  // The loop needs more names than the table has room for.
  for (int i = 0; i < 1000; ++i) accepted += in.setKey("junk" + std::to_string(i), false) ? 1 : 0;
  EXPECT_LT(accepted, static_cast<int>(Input::kMaxKeys));  // the game's own keys take some
  EXPECT_GT(accepted, 0);
  EXPECT_FALSE(in.setKey("one more", true));
  EXPECT_TRUE(in.setKey("junk0", true));  // known names still feed
  EXPECT_TRUE(in.setKey("space", true));  // and so do the bound ones
  rig.t.frames(1);
  EXPECT_TRUE(in.getKeyDown("junk0"));
  EXPECT_TRUE(in.getButtonDown("Jump"));
  EXPECT_FALSE(in.getKey("one more"));
}

TEST(InputTest, ReleaseAllLetsEverythingGo) {
  InputRig rig;
  rig.input.setButton("Jump", true);
  rig.input.setKey("w", true);
  rig.input.setAxis("Horizontal", -0.5f);
  rig.t.frames(1);
  EXPECT_FLOAT_EQ(rig.input.getAxis("Vertical"), 1.0f);
  // Acts like a feed: the next frame shows a normal up edge for Jump, and both the key-driven and
  // the set axis return to 0.
  rig.input.releaseAll();
  rig.t.frames(1);
  EXPECT_TRUE(rig.input.getButtonUp("Jump"));
  EXPECT_FLOAT_EQ(rig.input.getAxis("Vertical"), 0.0f);
  EXPECT_FLOAT_EQ(rig.input.getAxis("Horizontal"), 0.0f);
}

}  // namespace

namespace {

TEST(InputTest, DefaultTableBindsTheGameControls) {
  // C is the screenshot key alone; both Ctrl keys crouch; E is use; the lean clashes with nothing.
  InputRig rig;
  const struct {
    const char* key;
    std::vector<std::string_view> drives;
  } cases[] = {
      {"c", {}},
      {"left ctrl", {"Crouch"}},
      {"right ctrl", {"Crouch"}},
      {"ctrl", {"Crouch"}},
      {"e", {"Use"}},
      {"f", {}},
      {"z", {"Prone"}},
      {"space", {"Jump"}},
      {"shift", {"Sprint"}},
      {"left shift", {"Sprint"}},
      {"r", {"Reload"}},
      {"v", {"CameraToggle"}},
      {"escape", {"Pause"}},
      {"mouse0", {"Fire"}},
      {"mouse 0", {"Fire"}},
      {"mouse 1", {"Aim"}},
      {"q", {"Lean"}},
      {"x", {"Lean"}},
      {"w", {"Vertical"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Compares the whole list, so an extra binding fails just as a missing one does; an empty list
    // means the key drives nothing.
    EXPECT_EQ(rig.input.boundTo(c.key), c.drives);
  }
  // The window's spelling of a held Ctrl holds the button.
  rig.input.setKey("right ctrl", true);
  rig.t.frames(1);
  EXPECT_TRUE(rig.input.getButtonDown("Crouch"));
  EXPECT_FALSE(rig.input.getButton("Use"));
}

}  // namespace
