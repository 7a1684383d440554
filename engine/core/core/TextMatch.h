#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

namespace engine {

// Whether text holds word anywhere, ignoring the case of text; word is given in lower case. Used
// to pick a look or a sound from an object's or clip's name ("Level4Raptor2", "rifleShot").
inline bool containsIgnoringCase(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < word.size() && same; ++k) {
      same = std::tolower(static_cast<unsigned char>(text[i + k])) == word[k];
    }
    if (same) return true;
  }
  return false;
}

}  // namespace engine
