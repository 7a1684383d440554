#include "app/CommandLines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <istream>

#include "app/Console.h"
#include "app/HeadlessRunner.h"

namespace app {

CommandLines::Next StreamLines::next(std::string& line) {
  return std::getline(in_, line) ? Next::Line : Next::End;
}

PolledLines::PolledLines(int fd, bool owned, int waitMs) : fd_(fd), owned_(owned), waitMs_(waitMs) {
  buffer_.reserve(chunk_.size() * 2);
}

PolledLines::~PolledLines() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

bool PolledLines::takeLine(std::string& line) {
  std::size_t end = buffer_.find('\n', searched_ > start_ ? searched_ : start_);
  if (end == std::string::npos) {
    searched_ = buffer_.size();
    if (!ended_ || start_ >= buffer_.size()) return false;
    end = buffer_.size();  // the last line, without its newline
  }
  line.assign(buffer_, start_, end - start_);
  start_ = end < buffer_.size() ? end + 1 : end;
  searched_ = start_;
  return true;
}

CommandLines::Next PolledLines::next(std::string& line) {
  if (takeLine(line)) return Next::Line;
  if (ended_) return Next::End;
  // What has arrived is read in one go, so a long line that is there whole runs with no frame in
  // between; the bound keeps a writer that never ends its line from holding up the frame.
  for (int reads = 0; reads < kMostReadsPerCall; ++reads) {
    pollfd ready{fd_, POLLIN, 0};
    int polled = ::poll(&ready, 1, reads == 0 ? waitMs_ : 0);
    if (polled == 0 || (polled < 0 && errno == EINTR)) return Next::Waiting;
    ssize_t got = polled < 0 ? -1 : ::read(fd_, chunk_.data(), chunk_.size());
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Next::Waiting;
    if (got <= 0) {
      // The writer has gone (or the descriptor cannot be read): what is left is the last line.
      ended_ = true;
      return takeLine(line) ? Next::Line : Next::End;
    }
    // Only what is still to be handed over is kept, so the buffer holds at most a line and a chunk.
    buffer_.erase(0, start_);
    searched_ -= start_;
    start_ = 0;
    buffer_.append(chunk_.data(), static_cast<std::size_t>(got));
    if (takeLine(line)) return Next::Line;
  }
  return Next::Waiting;
}

void runCommands(CommandLines& lines, Console& console, HeadlessRunner& runner) {
  std::string line;
  while (!runner.finished()) {
    switch (lines.next(line)) {
      case CommandLines::Next::Line: console.execute(line); break;
      case CommandLines::Next::Waiting: runner.step(); break;
      case CommandLines::Next::End: return;
    }
  }
}

}  // namespace app
