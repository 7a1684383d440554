/*
 * Stamps each JSON line with time and frame, hashes it and writes it out. event(), answer() and
 * error() only build the fields; write() does the rest.
 */
#include "app/EventStream.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/World.h"

namespace app {

// Standard output is used but not owned, so it stays open.
EventStream::~EventStream() {
  if (ownsFile_ && out_) std::fclose(out_);
}

bool EventStream::open(const std::string& path, std::string& error) {
  if (path.empty()) return true;
  if (path == "-") {
    out_ = stdout;
    return true;
  }
  out_ = std::fopen(path.c_str(), "w");
  if (!out_) {
    error = "cannot write the event file '" + path + "': " + std::strerror(errno);
    return false;
  }
  ownsFile_ = true;
  return true;
}

void EventStream::write(nlohmann::ordered_json line, Hashing hashing) {
  double t = world_ ? world_->realSeconds() : 0.0;
  nlohmann::ordered_json out;
  // Rounded to microseconds.
  out["t"] = std::round(t * 1e6) / 1e6;
  out["frame"] = world_ ? world_->time().frameCount : 0;
  // Copied after the stamps, so "t" and "frame" come first; a field with either name would replace
  // the stamp.
  for (auto& [key, value] : line.items()) out[key] = std::move(value);
  // Replacement keeps a line valid JSON even when a text from the game is not valid UTF-8.
  std::string text = out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  // Hashed before the check for an output, so a discarded stream has a hash too, although its
  // lines are not counted in `lines_`.
  if (hashing == Hashing::Counted) {
    for (unsigned char c : text) hash_ = (hash_ ^ c) * 1099511628211ull;
  }
  if (!out_) return;
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
  ++lines_;
}

std::string EventStream::hashText() const {
  // Sixteen digits and the closing zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
  return text;
}

void EventStream::event(const char* name, nlohmann::ordered_json fields) {
  nlohmann::ordered_json line{{"event", name}};
  line.update(fields);
  write(std::move(line));
}

void EventStream::answer(const std::string& command, nlohmann::ordered_json fields) {
  nlohmann::ordered_json line{{"command", command}, {"ok", true}};
  line.update(fields);
  write(std::move(line));
}

void EventStream::error(const std::string& command, const std::string& message) {
  write({{"command", command}, {"ok", false}, {"error", message}});
}

}  // namespace app
