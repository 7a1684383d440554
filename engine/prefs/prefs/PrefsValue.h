#pragma once

// Inside engine/prefs only: a preference's value as the store keeps it in memory.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "prefs/PrefsStore.h"

namespace engine::prefsdb {

// Alternatives in PrefType order, so index() is the type.
using Value = std::variant<int, float, std::string>;

inline PrefType typeOf(const Value& value) { return static_cast<PrefType>(value.index()); }

// Bitwise for floats, so -0 replaces 0.
bool sameValue(const Value& a, const Value& b);

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

// The shortest text that reads back as the same float.
std::string floatText(float value);

}  // namespace engine::prefsdb
