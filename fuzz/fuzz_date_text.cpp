// The stored bonus date: any text parses or is refused, and what parses writes back as it was.
#include <string_view>

#include "ads/WatchVideo.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto at = hunt::WatchVideo::ParseText(text)) {
    hunt::fuzz::fuzzCheck(hunt::WatchVideo::ToText(*at) == text,
                          "a parsed date writes back to the same text");
  }
  return 0;
}
