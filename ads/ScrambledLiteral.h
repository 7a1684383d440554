#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hunt {

// A text literal scrambled with `key` while compiling: only the scrambled bytes reach the
// program, never the literal itself.
template <std::size_t N>
consteval std::array<std::uint8_t, N - 1> ScrambledLiteral(const char (&text)[N], unsigned key) {
  std::array<std::uint8_t, N - 1> bytes{};
  for (std::size_t i = 0; i + 1 < N; ++i) {
    bytes[i] = static_cast<std::uint8_t>(static_cast<unsigned char>(text[i]) ^ key);
  }
  return bytes;
}

template <std::size_t N>
std::vector<std::uint8_t> ToVector(const std::array<std::uint8_t, N>& bytes) {
  return {bytes.begin(), bytes.end()};
}

}  // namespace hunt
