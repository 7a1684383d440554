// Base64 from the ad server setting: decoding never fails badly, and each text has one encoding.
#include <string>
#include <string_view>

#include "fuzz/FuzzTarget.h"
#include "services/QvGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using hunt::QvGlobals;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (std::optional<std::string> decoded = QvGlobals::Base64ToString(text)) {
    hunt::fuzz::fuzzCheck(QvGlobals::StringToBase64(*decoded) == text,
                          "a decoded text encodes back to its input");
  }
  std::optional<std::string> back = QvGlobals::Base64ToString(QvGlobals::StringToBase64(text));
  hunt::fuzz::fuzzCheck(back && *back == text, "any bytes survive encoding and decoding");
  return 0;
}
