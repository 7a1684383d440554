/*
 * Turns text into scrambled bytes and back by XOR with one key byte, and keeps the decoded text
 * after the first read.
 */
#include "ads/EncryptBytes.h"

namespace hunt {

std::uint8_t EncryptBytes::KeyByte() { return static_cast<std::uint8_t>(HUNT_AD_KEY_BYTE); }

// The returned reference points into this object, so it must not outlive it. Decode() gives an
// empty text for missing bytes, so mRawVal is set by the return.
const std::string& EncryptBytes::RawValue() {
  if (!mRawVal || mRawVal->empty()) mRawVal = Decode(mEncryptVal);
  return *mRawVal;
}

std::string EncryptBytes::Decode(const std::optional<std::vector<std::uint8_t>>& buf) {
  if (!buf || buf->empty()) return {};
  std::string text(buf->size(), '\0');
  // Byte for byte: every code from 0 to 255 stands for itself, with no character-set decoding.
  for (std::size_t i = 0; i < buf->size(); ++i) text[i] = static_cast<char>((*buf)[i] ^ KeyByte());
  return text;
}

std::vector<std::uint8_t> EncryptBytes::Encode(std::string_view text) {
  std::vector<std::uint8_t> bytes(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<std::uint8_t>(text[i]) ^ KeyByte();
  return bytes;
}

}  // namespace hunt
