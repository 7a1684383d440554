#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>

namespace app {

class Console;
class HeadlessRunner;

// Where the console's commands come from, one line at a time.
class CommandLines {
 public:
  enum class Next {
    Line,     // `line` holds the next command
    Waiting,  // no whole line yet; ask again after a frame
    End,      // no more lines will come
  };
  virtual ~CommandLines() = default;
  virtual Next next(std::string& line) = 0;
};

// A stream read line by line; a read may block until its line is there, so it never says Waiting.
// Headless the stream drives the run, and a file always has its next line at hand.
class StreamLines final : public CommandLines {
 public:
  explicit StreamLines(std::istream& in) : in_(in) {}
  Next next(std::string& line) override;

 private:
  std::istream& in_;
};

// A pipe, terminal or FIFO read without blocking the frames: each call takes what has arrived
// and hands over whole lines only. The last line needs no newline, as with a stream.
class PolledLines final : public CommandLines {
 public:
  // `waitMs`: how long one call may wait for bytes to arrive (0: not at all); it paces the frames
  // that run meanwhile when nothing else does. `owned`: the descriptor is closed with this.
  PolledLines(int fd, bool owned, int waitMs);
  ~PolledLines() override;
  PolledLines(const PolledLines&) = delete;
  PolledLines& operator=(const PolledLines&) = delete;

  Next next(std::string& line) override;

 private:
  bool takeLine(std::string& line);

  // Reads of one call at most (each of a chunk): 256 kB.
  static constexpr int kMostReadsPerCall = 64;

  int fd_;
  bool owned_;
  int waitMs_;
  bool ended_ = false;
  std::string buffer_;  // bytes read and not yet handed over start at `start_`
  std::size_t start_ = 0;
  std::size_t searched_ = 0;  // no newline before this, from `start_` on
  std::array<char, 4096> chunk_{};
};

// Runs the lines' commands in order, each between two frames; while the next line has not arrived
// the frames go on. Returns when the lines end or the run is over.
void runCommands(CommandLines& lines, Console& console, HeadlessRunner& runner);

}  // namespace app
