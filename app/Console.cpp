/*
 * Turns one typed line into a call on the running game and one reply on the event stream.
 * execute() cuts the line into words, picks a handler by the first word and passes the words on
 * together with the raw text. A handler checks the word count and reads its numbers before it
 * touches the world, so a refused line changes nothing there. Commands that need game time, such
 * as wait, frames, key and click, run frames through the runner before they reply. Work on ads,
 * creatures, feedback and the player is handed to free functions that report failure through a
 * `problem` text.
 */
#include "app/Console.h"

#include <signal.h>

#include <cmath>
#include <limits>
#include <optional>

#include "app/AdCommands.h"
#include "app/BrainCommands.h"
#include "app/ConsoleNumbers.h"
#include "app/CreatureCommands.h"
#include "app/EventStream.h"
#include "app/FeedbackCommands.h"
#include "app/GameCommands.h"
#include "app/HeadlessRunner.h"
#include "app/PlayerCommands.h"
#include "app/ScreenCommands.h"
#include "app/TouchCommands.h"
#include "app/WidgetState.h"
#include "core/Log.h"
#include "core/World.h"
#include "game/Progress.h"
#include "input/Input.h"
#include "os/Screen.h"
#include "prefs/PrefsStore.h"

namespace app {

namespace {
using Json = nlohmann::ordered_json;

// Fits in an int, so the cast of the count in kill() loses nothing.
constexpr long long kMostKills = 1000000;
constexpr double kMostDamage = 1e9;  // hit points, within int when rounded

bool isSpace(char c) { return c == ' ' || c == '\t'; }
}  // namespace

// `count` must be at least 1, as words[count - 1] is read. The words are views into `text`, so the
// distance between the two pointers is an offset in the line. For "prefs set name text  hi" and 4
// words the offset is 19, one separator makes it 20, and the value is " hi" with its second blank
// kept.
std::string_view Console::Line::restAfter(std::size_t count) const {
  // With nothing but blanks after the words, there is no further word, yet a value.
  if (words.size() < count) return {};
  const char* start = words[count - 1].data() + words[count - 1].size();
  std::size_t offset = static_cast<std::size_t>(start - text.data());
  // When the line ends right at the word, the offset equals the size and must stay there: substr()
  // at the size gives an empty view, one further would throw.
  if (offset < text.size()) ++offset;  // one separator; everything after it is the value
  return text.substr(offset);
}

Console::Console(engine::World& world, EventStream& events, HeadlessRunner& runner)
    : world_(world), events_(events), runner_(runner) {}

// The words and the text are views into the caller's string, which must stay unchanged until the
// command has finished, frames included. Nothing here keeps them beyond the call.
void Console::execute(std::string_view text) {
  // What a command logs between frames belongs to this console's game too.
  engine::LogScope logScope(engine::log(world_));
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  Line line{{}, text};
  // A run of blanks separates words just as one blank does. Blanks at the end of the line leave
  // `i` equal to `start`, and the check there keeps an empty word out of the list.
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && isSpace(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !isSpace(text[i])) ++i;
    if (i > start) line.words.push_back(text.substr(start, i - start));
  }
  // A stored word has at least one character, so front() is valid. The test looks at the first
  // word rather than the first character, so an indented "  # note" is skipped too.
  if (line.words.empty() || line.words[0].front() == '#') return;

  std::string_view name = line.words[0];
  if (name == "wait") return wait(line);
  if (name == "frames") return frames(line);
  if (name == "press") return press(line);
  if (name == "state") return state(line);
  // A second word other than these two goes to prefs(), whose word count check then answers with
  // the usage of all three forms.
  if (name == "prefs") {
    if (line.words.size() > 1 && line.words[1] == "set") return prefsSet(line);
    if (line.words.size() > 1 && line.words[1] == "die-after") return prefsDieAfter(line);
    return prefs(line);
  }
  if (name == "log") return log(line);
  if (name == "quit") return quit(line);
  if (name == "play") return play(line);
  if (name == "kill") return kill(line);
  if (name == "hurt") return hurt(line);
  if (name == "time") return time(line);
  if (name == "ads") return ads(line);
  if (name == "roamers") return events_.answer("roamers", describeRoamers(world_));
  if (name == "popup" || name == "homing" || name == "overlay") return feedback(line);
  if (name == "key") return key(line);
  if (name == "click") return click(line);
  if (name == "touch") return touchCommand(world_, events_, runner_, line.words);
  if (name == "input" || name == "camera" || name == "player" || name == "collider" || name == "weapon") {
    return playerSide(line);
  }
  if (name == "spawn" || name == "creature" || name == "use" || name == "roster" || name == "shoot" ||
      name == "aim") {
    return creatures(line);
  }
  // Passes on the raw rest of the line instead of the words, so blanks inside it survive.
  if (name == "screenshot") return screenshotCommand(world_, events_, runner_, line.restAfter(1));
  events_.error(std::string(name), "unknown command");
}

void Console::wait(const Line& line) {
  // A wrong word count and a bad number both end as an empty optional, so one usage message serves
  // for both. Several handlers below follow this pattern.
  std::optional<double> seconds =
      line.words.size() == 2 ? readNumber(line.words[1], 0.0, kMaxWaitSeconds) : std::nullopt;
  if (!seconds) {
    // The limit is written out by hand in the message; whoever changes kMaxWaitSeconds must change
    // it here as well. The same holds for the other usage texts that state a bound.
    return events_.error("wait", "usage: wait SECONDS (a number from 0 to 86400)");
  }
  std::uint64_t ran = runner_.runFor(*seconds);
  events_.answer("wait", {{"frames", ran}});
}

void Console::frames(const Line& line) {
  std::optional<long long> count =
      line.words.size() == 2 ? readWhole(line.words[1], 0, kMaxFrames) : std::nullopt;
  if (!count) {
    return events_.error("frames", "usage: frames N (a whole number from 0 to 10000000)");
  }
  // The lower bound of 0 in the read above is what makes the cast to unsigned harmless: a negative
  // count would become a huge one.
  std::uint64_t ran = runner_.runFrames(static_cast<std::uint64_t>(*count));
  events_.answer("frames", {{"frames", ran}});
}

void Console::press(const Line& line) {
  if (line.words.size() < 2 || line.words.size() > 3)
    return events_.error("press", "usage: press NAME [INDEX]");
  // Without an INDEX the first one, 0, is meant.
  std::size_t index = 0;
  if (line.words.size() == 3) {
    std::optional<long long> n = readWhole(line.words[2], 0, std::numeric_limits<long long>::max());
    if (!n) return events_.error("press", "INDEX must be a whole number >= 0");
    index = static_cast<std::size_t>(*n);
  }
  std::string problem;
  if (!pressButton(world_, line.words[1], index, problem)) return events_.error("press", problem);
  events_.answer("press", {{"name", line.words[1]}});
}

// Gathers one snapshot from several describers. update() overwrites a key that is already there,
// so two describers that use the same top-level key would lose the earlier value; a new section
// needs a key of its own.
void Console::state(const Line& line) {
  if (line.words.size() != 1) return events_.error("state", "usage: state");
  Json answer{{"scene", world_.sceneIndex()}, {"timeScale", world_.timeScale()}};
  Json limitHits = Json::object();
  // The position in limitHits() is the numeric value of the Capacity it belongs to, so the array
  // and the enum have to keep the same order.
  for (std::size_t i = 0; i < world_.limitHits().size(); ++i)
    limitHits[engine::toString(static_cast<engine::Capacity>(i))] = world_.limitHits()[i];
  answer["limitHits"] = std::move(limitHits);
  answer.update(describeWidgets(world_));
  answer.update(describeRun(world_));
  answer.update(describeScenery(world_));
  answer.update(describeMenu(world_));
  answer.update(describeAds(world_));
  answer.update(describeFeedback(world_));
  answer.update(describePlayerSide(world_));
  answer.update(describeCreatures(world_));
  events_.answer("state", std::move(answer));
}

void Console::prefs(const Line& line) {
  if (line.words.size() != 1) {
    return events_.error("prefs",
                         "usage: prefs | prefs set KEY int|float|text VALUE | prefs die-after STEPS");
  }
  engine::PrefsStore& store = engine::prefs(world_);
  Json list = Json::array();
  for (const engine::PrefsStore::Entry& e : store.entries()) {
    // The getters turn a stored number into a JSON number, so a reader sees 5 and not "5". The
    // keys come from the store's own entries; the 0 passed along is only the getter's fallback.
    Json item{{"key", e.key}, {"type", engine::toString(e.type)}};
    switch (e.type) {
      case engine::PrefType::Int: item["value"] = store.getInt(e.key, 0); break;
      case engine::PrefType::Float: item["value"] = store.getFloat(e.key, 0.0f); break;
      case engine::PrefType::Text: item["value"] = e.value; break;
    }
    list.push_back(std::move(item));
  }
  events_.answer("prefs", {{"prefs", std::move(list)}, {"persistent", store.persistent()}});
}

// The value is the rest of the line after the type and one separator, not a word. A text keeps its
// blanks this way, but a number must stand alone: "prefs set k int  5" with two blanks yields " 5"
// and is refused, as is "5 " with a blank after it.
void Console::prefsSet(const Line& line) {
  const char* usage = "usage: prefs set KEY int|float|text VALUE";
  // A text value may be empty, so four words are enough.
  if (line.words.size() < 4) return events_.error("prefs set", usage);
  std::string key(line.words[2]);
  std::string_view type = line.words[3];
  std::string_view value = line.restAfter(4);
  engine::PrefsStore& store = engine::prefs(world_);
  if (type == "int") {
    std::optional<long long> n =
        readWhole(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!n) {
      return events_.error("prefs set", "the value of an int must be a whole number that fits in 32 bits");
    }
    store.setInt(key, static_cast<int>(*n));
  } else if (type == "float") {
    // The lowest float is -max(); min() would be the smallest positive normal value. Within these
    // bounds the cast below cannot overflow.
    std::optional<double> x =
        readNumber(value, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    if (!x) {
      return events_.error("prefs set", "the value of a float must be a finite number");
    }
    store.setFloat(key, static_cast<float>(*x));
  } else if (type == "text") {
    store.setString(key, value);
  } else {
    return events_.error("prefs set", usage);
  }
  events_.answer("prefs set", {{"key", key}, {"type", type}, {"persistent", store.persistent()}});
}

void Console::prefsDieAfter(const Line& line) {
  // STEPS starts at 1 because the hook counts down before it compares. From 3 the count goes 2, 1,
  // 0 and the third step kills the process; a start at 0 would go to -1 and miss the test.
  std::optional<long long> steps =
      line.words.size() == 3 ? readWhole(line.words[2], 1, kMaxDieAfterSteps) : std::nullopt;
  if (!steps) {
    return events_.error("prefs die-after",
                         "usage: prefs die-after STEPS (a whole number from 1 to 1000000)");
  }
  // The kill suite's way to stop the game between the rows of a batch: no handler runs, as with
  // kill -9 from outside, only at a known step.
  engine::prefs(world_).setWriteHookForTesting([left = *steps](engine::WriteStep) mutable {
    if (--left == 0) raise(SIGKILL);
  });
  events_.answer("prefs die-after", {{"steps", *steps}});
}

void Console::log(const Line& line) {
  if (line.words.size() != 1) return events_.error("log", "usage: log");
  Json lines = Json::array();
  for (const engine::LogLine& l : engine::log(world_).recent()) {
    lines.push_back({{"level", engine::toString(l.level)}, {"text", l.text}});
  }
  events_.answer("log", {{"lines", std::move(lines)}});
}

void Console::quit(const Line& line) {
  if (line.words.size() != 1) return events_.error("quit", "usage: quit");
  // Answered before the world is told to quit. The stream flushes each line, so the reply is
  // already out whatever the shutdown does.
  events_.answer("quit");
  world_.quit();
  runner_.noticeQuit();
}

void Console::play(const Line& line) {
  // Level 0 is valid and stands beside the numbered levels, hence a range that includes both 0 and
  // kLevelCount.
  std::optional<long long> level =
      line.words.size() == 2 ? readWhole(line.words[1], 0, hunt::progress::kLevelCount) : std::nullopt;
  if (!level) {
    return events_.error("play", "usage: play LEVEL (a whole number from 0 to 30; 0 is the empty arena)");
  }
  playLevel(world_, static_cast<int>(*level));
  events_.answer("play", {{"level", *level}});
}

void Console::kill(const Line& line) {
  // A bare "kill" means one. More than one argument gives an empty optional and so the usage
  // error, just like a bad number.
  std::optional<long long> count = line.words.size() == 1   ? 1LL
                                   : line.words.size() == 2 ? readWhole(line.words[1], 1, kMostKills)
                                                            : std::nullopt;
  if (!count) return events_.error("kill", "usage: kill [N] (N >= 1)");
  std::string problem;
  // The result is empty when the command is refused, with the reason in `problem`. The answer
  // reports the number returned, not the number asked for.
  std::optional<int> killed = killCreatures(world_, static_cast<int>(*count), problem);
  if (!killed) return events_.error("kill", problem);
  events_.answer("kill", {{"killed", *killed}});
}

// Drops the command name and passes on the rest; execute() calls this with at least one word, so
// begin() + 1 is valid. A lone "close" or "skip" presses a button, while other words, or none, go
// to applyAdsCommand().
void Console::ads(const Line& line) {
  std::vector<std::string_view> words(line.words.begin() + 1, line.words.end());
  std::string problem;
  if (words.size() == 1 && (words[0] == "close" || words[0] == "skip")) {
    if (!pressAdButton(world_, words[0], problem)) return events_.error("ads", problem);
    return events_.answer("ads", {{"pressed", words[0]}});
  }
  if (!applyAdsCommand(world_, words, problem)) return events_.error("ads", problem);
  events_.answer("ads", {{"set", std::string(line.restAfter(1))}});
}

void Console::feedback(const Line& line) {
  const std::string name(line.words[0]);
  std::vector<std::string_view> words(line.words.begin() + 1, line.words.end());
  std::string problem;
  Json answer = Json::object();
  // The last branch takes whatever is not popup or homing, so a name added to this group in
  // execute() needs a branch here too, or it would set the overlay. The overlay call fills no
  // answer, and its reply has only the command and "ok".
  bool ok = name == "popup"    ? showPopUp(world_, words, answer, problem)
            : name == "homing" ? launchHoming(world_, words, answer, problem)
                               : setOverlay(world_, words, problem);
  if (!ok) return events_.error(name, problem);
  events_.answer(name, std::move(answer));
}

// Down for one frame, as a tap of the key would be; the frame runs here.
void Console::key(const Line& line) {
  if (line.words.size() != 2) return events_.error("key", "usage: key NAME (pressed for one frame)");
  engine::Input& input = world_.service<engine::Input>();
  std::string key(line.words[1]);
  if (!input.setKey(key, true)) return events_.error("key", "too many different key names have been fed");
  // The frame has to run between the two setKey() calls, or no frame would see the key down. The
  // release afterwards keeps it from staying down for the commands that follow.
  std::uint64_t ran = runner_.runFrames(1);
  input.setKey(key, false);
  events_.answer("key", {{"key", key}, {"frames", ran}});
}

void Console::click(const Line& line) {
  const engine::Screen& screen = engine::screen(world_);
  // readNumber() includes its upper bound, hence the second test below: in a window 800 wide,
  // 799.5 passes and 800 is refused. Both reads are skipped on a wrong word count, and the test
  // then finds them empty.
  std::optional<double> x =
      line.words.size() == 3 ? readNumber(line.words[1], 0.0, screen.width()) : std::nullopt;
  std::optional<double> y =
      line.words.size() == 3 ? readNumber(line.words[2], 0.0, screen.height()) : std::nullopt;
  // The far edges are past the last pixel.
  if (!x || !y || *x >= screen.width() || *y >= screen.height()) {
    return events_.error("click", "usage: click X Y (a pixel of the window, from its top-left corner)");
  }
  if (!clicker_) return events_.error("click", "there is no window to click in (headless)");
  // Only queues the click; the frame run next lets the game take it in before the answer goes out.
  clicker_(static_cast<float>(*x), static_cast<float>(*y));
  std::uint64_t ran = runner_.runFrames(1);
  events_.answer("click", {{"x", *x}, {"y", *y}, {"frames", ran}});
}

void Console::creatures(const Line& line) {
  std::string problem;
  Json answer = Json::object();
  std::string command(line.words[0]);
  if (!applyCreatureCommand(world_, line.words, problem, answer)) return events_.error(command, problem);
  events_.answer(command, std::move(answer));
}

void Console::time(const Line& line) {
  // Takes only the full three-word form. "time scale" without a number falls through to the check
  // below and gets the usage of both forms.
  if (line.words.size() == 3 && line.words[1] == "scale") {
    std::optional<double> scale = readNumber(line.words[2], 0.0, 100.0);
    if (!scale) return events_.error("time", "usage: time scale S (0 to 100)");
    world_.setTimeScale(static_cast<float>(*scale));
    return events_.answer("time", {{"timeScale", *scale}});
  }
  // A century either way is more than any device clock change.
  constexpr double kMostOffset = 100.0 * 366 * 86400;
  std::optional<double> seconds = line.words.size() == 3 && line.words[1] == "utc-offset"
                                      ? readNumber(line.words[2], -kMostOffset, kMostOffset)
                                      : std::nullopt;
  if (!seconds) {
    return events_.error("time", "usage: time utc-offset SECONDS | time scale S");
  }
  setUtcOffset(world_, *seconds);
  events_.answer("time", {{"utcOffset", *seconds}});
}

void Console::hurt(const Line& line) {
  // The read lets 0 through because its bounds are inclusive, so the test below has to refuse it.
  std::optional<double> amount =
      line.words.size() == 2 ? readNumber(line.words[1], 0.0, kMostDamage) : std::nullopt;
  if (!amount || *amount <= 0.0) return events_.error("hurt", "usage: hurt AMOUNT (a number > 0)");
  std::string problem;
  if (!hurtPlayer(world_, static_cast<float>(*amount), problem)) return events_.error("hurt", problem);
  events_.answer("hurt", {{"amount", *amount}});
}

void Console::playerSide(const Line& line) {
  std::string name(line.words[0]);
  // Starts as JSON null, not as an empty object. EventStream::answer() merges the fields with
  // update(), which throws on anything but an object, so applyPlayerCommand() must have made it
  // one whenever it returns true.
  Json answer;
  std::string problem;
  if (!applyPlayerCommand(world_, line.words, answer, problem)) return events_.error(name, problem);
  events_.answer(name, std::move(answer));
}

}  // namespace app
