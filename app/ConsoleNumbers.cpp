/*
 * Reads numbers from typed words and words the refusal when one does not fit. readNumber() and
 * readWhole() parse with std::from_chars, which ignores the locale, and accept a result only if
 * the whole word was used and the bounds hold. readFloat() narrows the bounds and leaves the rest
 * to readNumber().
 */
#include "app/ConsoleNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace app {

namespace {
// Bounds read as they would be typed: 1000000 rather than 1e+06.
std::string written(double value) {
  // Below 1e15 a whole double converts to long long exactly, so 86400.0 becomes "86400". Other
  // values take the shortest form that reads back the same, such as "0.5".
  const bool whole = std::floor(value) == value && std::fabs(value) < 1e15;
  if (whole) return std::to_string(static_cast<long long>(value));
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

void refuse(std::string* problem, std::string_view what, const char* kind, const std::string& least,
            const std::string& most, std::string_view word) {
  if (!problem) return;
  *problem = std::string(what) + " takes " + kind + " from " + least + " to " + most + ", not '" +
             std::string(word) + "'";
}
}  // namespace

std::optional<double> readNumber(std::string_view word, double least, double most, std::string* problem,
                                 std::string_view what) {
  double value = 0.0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The end check refuses "5x", and "0x10", which parses as 0 and stops at the x. isfinite() is
  // needed because from_chars accepts "nan", and a nan compares false with both bounds.
  if (word.empty() || ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value) ||
      value < least || value > most) {
    refuse(problem, what, "a number", written(least), written(most), word);
    return std::nullopt;
  }
  return value;
}

std::optional<float> readFloat(std::string_view word, double least, double most, std::string* problem,
                               std::string_view what) {
  // Wider bounds are cut to the float range so that the cast cannot overflow; a refusal then names
  // the narrowed bounds.
  std::optional<double> value =
      readNumber(word, std::max(least, -kFloatMost), std::min(most, kFloatMost), problem, what);
  return value ? std::optional<float>(static_cast<float>(*value)) : std::nullopt;
}

std::optional<long long> readWhole(std::string_view word, long long least, long long most,
                                   std::string* problem, std::string_view what) {
  long long value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // "1.5" and "1e3" stop at the '.' and the 'e', so they fail the end check. A number too big for
  // long long sets `ec`.
  if (word.empty() || ec != std::errc() || end != word.data() + word.size() || value < least ||
      value > most) {
    refuse(problem, what, "a whole number", std::to_string(least), std::to_string(most), word);
    return std::nullopt;
  }
  return value;
}

}  // namespace app
