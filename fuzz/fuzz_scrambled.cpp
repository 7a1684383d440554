// The scrambled identifiers: any bytes decode, and scrambling the text gives the bytes back.
#include <optional>
#include <vector>

#include "ads/EncryptBytes.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  hunt::EncryptBytes held(bytes, std::nullopt);
  const std::string& raw = held.RawValue();
  hunt::fuzz::fuzzCheck(raw.size() == size, "one character per byte");
  hunt::fuzz::fuzzCheck(hunt::EncryptBytes::Encode(raw) == bytes, "scrambling is its own inverse");
  hunt::fuzz::fuzzCheck(&held.RawValue() == &raw || size == 0, "the clear text is kept after the first read");
  return 0;
}
