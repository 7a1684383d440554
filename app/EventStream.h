#pragma once

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class World;
}

namespace app {

// JSON lines, one object a line, each flushed at once so that a reader can follow live. Every line
// carries "t" (real clock, seconds) and "frame".
class EventStream {
 public:
  EventStream() = default;
  ~EventStream();
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;

  // "-" is standard output; an empty path discards. Returns false with a reason when the file
  // cannot be opened.
  bool open(const std::string& path, std::string& error);
  void attach(const engine::World& world) { world_ = &world; }

  // Whether a line counts towards the stream's hash. Lines that carry measurements of the
  // machine (wall time, memory) differ from run to run and stay out of it.
  enum class Hashing { Counted, Skipped };

  // Adds "t" and "frame" and writes the line.
  void write(nlohmann::ordered_json line, Hashing hashing = Hashing::Counted);
  void event(const char* name, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
  void answer(const std::string& command, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
  void error(const std::string& command, const std::string& message);

  std::size_t linesWritten() const { return lines_; }
  // FNV-1a (64 bits) over the text of every counted line, in order: the same seed and options
  // give the same value, so two runs compare by one number.
  std::uint64_t hash() const { return hash_; }
  // The hash as 16 lower-case hexadecimal digits.
  std::string hashText() const;

 private:
  std::FILE* out_ = nullptr;
  bool ownsFile_ = false;
  const engine::World* world_ = nullptr;
  std::size_t lines_ = 0;
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace app
