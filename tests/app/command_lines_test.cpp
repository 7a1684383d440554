#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLines.h"
#include "app/Console.h"
#include "app/EventStream.h"
#include "app/HeadlessRunner.h"
#include "core/World.h"

using Json = nlohmann::json;
using Next = app::CommandLines::Next;

namespace {

// Hands over a scripted sequence: a line, or "" for one call that finds no whole line yet. After
// the script, the lines end. Counts the calls after the end, which must not run frames.
class FakeLines final : public app::CommandLines {
 public:
  explicit FakeLines(std::vector<std::optional<std::string>> steps) : steps_(steps.begin(), steps.end()) {}
  Next next(std::string& line) override {
    if (steps_.empty()) {
      ++callsAfterEnd;
      return Next::End;
    }
    std::optional<std::string> step = steps_.front();
    steps_.pop_front();
    if (!step) return Next::Waiting;
    line = *step;
    return Next::Line;
  }
  int callsAfterEnd = 0;

 private:
  std::deque<std::optional<std::string>> steps_;
};

constexpr std::nullopt_t kNothingYet = std::nullopt;

// A bare world on a manual clock of 0.1 s a frame, with its runner and console; the answers go to
// a file read back as JSON.
struct CommandRig {
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("hunt-command-lines-" + std::to_string(::getpid()) + ".jsonl");
  engine::World world{std::make_unique<engine::ManualClock>(0.1)};
  app::EventStream events;
  app::HeadlessRunner runner{world, events, std::nullopt};
  app::Console console{world, events, runner};

  CommandRig() {
    std::string problem;
    EXPECT_TRUE(events.open(file.string(), problem)) << problem;
    events.attach(world);
  }
  ~CommandRig() { std::filesystem::remove(file); }

  std::vector<Json> answers() {
    std::ifstream in(file);
    std::vector<Json> lines;
    for (std::string text; std::getline(in, text);) {
      Json line = Json::parse(text);
      if (line.contains("command")) lines.push_back(line);
    }
    return lines;
  }
};

// Where each answer came: its command, the frame after which it ran, and the real clock then.
struct Answered {
  const char* command;
  int frame;
  double t;
};

void expectAnswers(const std::vector<Json>& got, const std::vector<Answered>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i]["command"], want[i].command) << i;
    EXPECT_EQ(got[i]["frame"], want[i].frame) << i;
    EXPECT_NEAR(got[i]["t"].get<double>(), want[i].t, 1e-6) << i;
  }
}

}  // namespace

TEST(CommandLines, AStreamRunsItsCommandsBackToBackWithNoFrameBetween) {
  CommandRig rig;
  std::istringstream script("frames 2\n\n# a note\nframes 3\nwait 0.5");
  app::StreamLines lines(script);
  app::runCommands(lines, rig.console, rig.runner);
  expectAnswers(rig.answers(), {{"frames", 2, 0.2}, {"frames", 5, 0.5}, {"wait", 10, 1.0}});
  EXPECT_FALSE(rig.runner.finished()) << "the end of the lines is not the end of the run";
}

// A line that arrives late: the frames go on meanwhile, and the commands still run in order,
// between two frames; a wait counts from when its own line came.
TEST(CommandLines, FramesGoOnWhileTheNextLineHasNotArrived) {
  CommandRig rig;
  FakeLines lines({kNothingYet, kNothingYet, kNothingYet, "frames 2", "frames 1", kNothingYet, "wait 1",
                   kNothingYet, kNothingYet});
  app::runCommands(lines, rig.console, rig.runner);
  expectAnswers(rig.answers(), {{"frames", 5, 0.5}, {"frames", 6, 0.6}, {"wait", 17, 1.7}});
  EXPECT_EQ(rig.world.time().frameCount, 19u) << "a frame for each call that found no line";
  EXPECT_EQ(lines.callsAfterEnd, 1);
}

TEST(CommandLines, QuitEndsTheRunWithoutAskingForAnotherLine) {
  CommandRig rig;
  FakeLines lines({kNothingYet, "quit", "frames 5"});
  app::runCommands(lines, rig.console, rig.runner);
  EXPECT_TRUE(rig.runner.finished());
  EXPECT_EQ(rig.world.time().frameCount, 1u);
  expectAnswers(rig.answers(), {{"quit", 1, 0.1}});
  // The game quitting during a frame that ran while waiting ends the run as well.
  CommandRig other;
  FakeLines more({kNothingYet, kNothingYet, "frames 1"});
  other.world.quit();
  app::runCommands(more, other.console, other.runner);
  EXPECT_TRUE(other.runner.finished());
  EXPECT_EQ(other.world.time().frameCount, 1u);
  EXPECT_TRUE(other.answers().empty());
}

// A pipe whose writer sends a command in pieces: no call waits for the rest, each hands over whole
// lines only, and the last line after the writer has gone needs no newline.
TEST(CommandLines, APipeHandsOverWholeLinesAsTheyArrive) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  app::PolledLines lines(ends[0], true, 0);
  auto send = [&](const std::string& text) {
    ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  };
  std::string line;
  EXPECT_EQ(lines.next(line), Next::Waiting);
  send("sta");
  EXPECT_EQ(lines.next(line), Next::Waiting);
  send("te\nwait 1\r\n\nfr");
  ASSERT_EQ(lines.next(line), Next::Line);
  EXPECT_EQ(line, "state");
  ASSERT_EQ(lines.next(line), Next::Line);
  EXPECT_EQ(line, "wait 1\r");
  ASSERT_EQ(lines.next(line), Next::Line);
  EXPECT_EQ(line, "");
  EXPECT_EQ(lines.next(line), Next::Waiting);
  // A line longer than one read that has arrived whole comes in one call, with no frame between.
  std::string longLine = "press " + std::string(10000, 'x');
  send("ames 2\n" + longLine + "\nquit");
  ASSERT_EQ(lines.next(line), Next::Line);
  EXPECT_EQ(line, "frames 2");
  ASSERT_EQ(lines.next(line), Next::Line);
  EXPECT_EQ(line, longLine);
  EXPECT_EQ(lines.next(line), Next::Waiting) << "'quit' may have more to come";
  ::close(ends[1]);
  ASSERT_EQ(lines.next(line), Next::Line);
  EXPECT_EQ(line, "quit");
  EXPECT_EQ(lines.next(line), Next::End);
  EXPECT_EQ(lines.next(line), Next::End);
}

TEST(CommandLines, APipeClosedAfterANewlineEndsWithoutAnEmptyLine) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  app::PolledLines lines(ends[0], true, 0);
  ASSERT_EQ(::write(ends[1], "state\n", 6), 6);
  ::close(ends[1]);
  std::string line;
  ASSERT_EQ(lines.next(line), Next::Line);
  EXPECT_EQ(line, "state");
  EXPECT_EQ(lines.next(line), Next::End);
}
