#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The console's one reading of a number typed as a word. The whole word must be the number, in
// plain decimal (a leading '-', no '+', no hex), and it must lie within the bounds the command
// states; nan, inf and anything beyond them is refused. Every command reads its numbers here.
//
// On refusal, when `problem` is given, it says what `what` takes, with its bounds, and what was
// typed; a command with a usage line of its own may ignore it.

// A finite number from `least` to `most`.
std::optional<double> readNumber(std::string_view word, double least, double most,
                                 std::string* problem = nullptr, std::string_view what = "the value");

inline constexpr double kFloatMost = std::numeric_limits<float>::max();

// The same for a setting kept as a float: the bounds default to the float range.
std::optional<float> readFloat(std::string_view word, double least = -kFloatMost, double most = kFloatMost,
                               std::string* problem = nullptr, std::string_view what = "the value");

// A whole number (no fraction, no exponent) from `least` to `most`.
std::optional<long long> readWhole(std::string_view word, long long least, long long most,
                                   std::string* problem = nullptr, std::string_view what = "the value");

}  // namespace app
