#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

// One text kept scrambled in the program, one byte per character, and turned back into text on
// first read. The key byte is a build setting (ads/CMakeLists.txt), the same for every holder.
class EncryptBytes {
 public:
  EncryptBytes() = default;
  EncryptBytes(std::vector<std::uint8_t> encrypted, std::optional<std::string> raw)
      : mEncryptVal(std::move(encrypted)), mRawVal(std::move(raw)) {}

  // The clear text, computed on first read and kept. An empty clear text counts as not yet
  // computed, so an empty array is decoded again on every read (to the same empty text).
  const std::string& RawValue();

  // Scrambling is its own inverse; this is the direction that makes the compiled-in arrays.
  static std::vector<std::uint8_t> Encode(std::string_view text);
  static std::uint8_t KeyByte();

 private:
  static std::string Decode(const std::optional<std::vector<std::uint8_t>>& buf);

  std::optional<std::vector<std::uint8_t>> mEncryptVal;
  std::optional<std::string> mRawVal;
};

}  // namespace hunt
