/*
 * Pins down the Base64 pair in QvGlobals with known texts in both directions, arbitrary bytes
 * there and back, and inputs the decoder must turn down. Encoding gives a plain string; decoding
 * gives an optional that holds nothing on bad input.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/QvGlobals.h"

using hunt::QvGlobals;

TEST(Base64, MatchesTheRfc4648Vectors) {
  const struct {
    const char* text;
    const char* base64;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QvGlobals::StringToBase64(c.text), c.base64);
    // Empty input must decode to a present but empty string, since nullopt means bad input.
    EXPECT_EQ(QvGlobals::Base64ToString(c.base64), std::optional<std::string>(c.text));
  }
}

TEST(Base64, RoundTripsAnyBytes) {
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
  // The first literal is split after \x9F because a hex escape would take the following e as one
  // more digit. The everyByte cases have 256, 255 and 254 bytes, which leave 1, 0 and 2 over after
  // groups of three, so each padding length occurs.
  const std::string cases[] = {
      "Gr\xC3\xBC\xC3\x9F"
      "e, \xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\xA6\x8C",  // two-, three- and four-byte UTF-8
      std::string("a\0b\0", 4),
      std::string(3, '\0'),
      everyByte,
      everyByte.substr(1),
      everyByte.substr(2),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    const std::string encoded = QvGlobals::StringToBase64(text);
    EXPECT_EQ(encoded.size() % 4, 0u);
    EXPECT_EQ(QvGlobals::Base64ToString(encoded), text);
  }
}

TEST(Base64, RejectsAnythingButStrictStandardBase64) {
  // In the padding cases, Zh== fails because h is 33, binary 100001, and its low four bits lie
  // past the one decoded byte; they must be zero, as in Zg==.
  const std::string cases[] = {
      // length not a multiple of four, padding missing or short
      "Z",
      "Zg",
      "Zg=",
      "Zm9vY",
      "Zm9vYg",
      // characters outside the standard alphabet, whitespace included
      "Zm9-",
      "Zm9_",
      "Zm9*",
      "Zm9 ",
      " Zm9",
      "Zm\r\n",
      "Zm9v\nZm9v",
      std::string("Zm\0v", 4),
      "Zm9\xC3",
      // padding anywhere but the end
      "Zg==Zm9v",
      "Z=g=",
      "=Zg=",
      "Zm=v",
      // too much padding
      "Z===",
      "====",
      "Zm9v====",
      "Zg======",
      // bits in the padding that no encoder writes
      "Zh==",
      "Zv==",
      "Zm9=",
      "Zm9vYh==",
  };
  for (const std::string& input : cases) {
    SCOPED_TRACE(testing::PrintToString(input));
    EXPECT_EQ(QvGlobals::Base64ToString(input), std::nullopt);
  }
}
