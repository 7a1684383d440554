/*
 * Folds data into a running 64-bit state, eight bytes at a time, and scrambles it with the total
 * length when the value is read. The result depends on order and on how the data is split between
 * calls.
 */
#include "nav/NavHash.h"

#include <cstring>

namespace engine {

namespace {
constexpr std::uint64_t kMul1 = 0x87C37B91114253D5ull;
constexpr std::uint64_t kMul2 = 0x4CF5AD432745937Full;

std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

std::uint64_t mixWord(std::uint64_t state, std::uint64_t word) {
  state ^= rotl(word * kMul1, 31) * kMul2;
  return rotl(state, 27) * 5 + 0x52DCE729;
}

// splitmix64's finaliser: every input bit reaches every output bit.
std::uint64_t avalanche(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
}  // namespace

void NavHash::add(const void* data, std::size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::size_t words = bytes / 8;
  for (std::size_t i = 0; i < words; ++i, p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    state_ = mixWord(state_, word);
  }
  std::size_t tail = bytes % 8;
  if (tail) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, tail);
    // The tail is at most 7 bytes, so on a little-endian machine the top byte is free to hold its
    // length; "a" and "a" plus a zero byte then give different words.
    state_ = mixWord(state_, word ^ (static_cast<std::uint64_t>(tail) << 59));
  }
  length_ += bytes;
}

std::uint64_t NavHash::value() const { return avalanche(state_ ^ length_); }

}  // namespace engine
