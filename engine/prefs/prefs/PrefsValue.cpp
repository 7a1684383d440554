/*
 * Compares stored values and turns floats into text.
 */
#include "prefs/PrefsValue.h"

#include <bit>
#include <charconv>
#include <cstdint>

namespace engine::prefsdb {

bool sameValue(const Value& a, const Value& b) {
  const float* fa = std::get_if<float>(&a);
  const float* fb = std::get_if<float>(&b);
  // With == a NaN would differ from itself, so storing it again would count as a change each time.
  if (fa != nullptr && fb != nullptr)
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(*fb);
  return a == b;
}

std::string floatText(float value) {
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

}  // namespace engine::prefsdb
