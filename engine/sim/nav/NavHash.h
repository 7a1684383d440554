#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

// A 64-bit fingerprint for baked navigation data: which input a bake came from, and whether its
// bytes survived the disk. Not cryptographic; fast enough to check megabytes on every level load.
class NavHash {
 public:
  void add(const void* data, std::size_t bytes);
  template <class T>
  void addValue(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "hash plain values only");
    add(&value, sizeof value);
  }
  std::uint64_t value() const;

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
  std::uint64_t length_ = 0;
};

}  // namespace engine
