/*
 * Checks that scrambled bytes decode back to their text and that the two configuration holders
 * exist once per world. The first tests encode a text, wrap the bytes with or without a clear
 * text, and read RawValue() more than once. The holder tests compare addresses, lengths and
 * distinctness, so no identifier is spelled out here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ads/AdConf.h"
#include "ads/ConstStringConf.h"
#include "ads/EncryptBytes.h"
#include "tests/core/TestWorld.h"

using namespace hunt;

TEST(EncryptBytes, DecodingUndoesTheScramblingForEveryByte) {
  std::string everyByte;
  // The counter is an int because a byte would wrap from 255 to 0 and never end the loop.
  for (int c = 0; c < 256; ++c) everyByte.push_back(static_cast<char>(c));
  for (const std::string& text : {std::string("ca"), std::string("a/b~c-1"), everyByte}) {
    std::vector<std::uint8_t> scrambled = EncryptBytes::Encode(text);
    ASSERT_EQ(scrambled.size(), text.size()) << "one byte per character";
    EXPECT_NE(std::string(scrambled.begin(), scrambled.end()), text) << "the key byte is not 0";
    EncryptBytes holder(scrambled, std::nullopt);
    EXPECT_EQ(holder.RawValue(), text);
    // Reads again after the first decoding, since undoing the scrambling twice would give a
    // different text.
    EXPECT_EQ(holder.RawValue(), text) << "the kept value";
  }
}

TEST(EncryptBytes, EmptyAndAbsentArraysDecodeToTheEmptyTextOnEveryRead) {
  EncryptBytes absent;
  EXPECT_EQ(absent.RawValue(), "");
  EncryptBytes empty(std::vector<std::uint8_t>{}, std::nullopt);
  EXPECT_EQ(empty.RawValue(), "");
  EXPECT_EQ(empty.RawValue(), "");
}

TEST(EncryptBytes, AGivenClearTextIsUsedUnlessItIsEmpty) {
  EncryptBytes given(EncryptBytes::Encode("scrambled"), std::string("given"));
  EXPECT_EQ(given.RawValue(), "given");
  // A present but empty clear text counts as none, so the bytes are decoded instead.
  EncryptBytes emptyGiven(EncryptBytes::Encode("scrambled"), std::string());
  EXPECT_EQ(emptyGiven.RawValue(), "scrambled");
}

TEST(AdConf, OneInstanceHoldsTheFiveIdentifiersAtTheirLengths) {
  engine::test::TestWorld t;
  AdConf& conf = AdConf::Instance(*t.world);
  EXPECT_EQ(&AdConf::Instance(*t.world), &conf);
  const std::vector<std::string> admob{conf.appId.RawValue(), conf.adBarUnitId.RawValue(),
                                       conf.adInterstitialUnitId.RawValue(),
                                       conf.adRewardVideoUnitId.RawValue()};
  for (const std::string& id : admob) EXPECT_EQ(id.size(), AdConf::kAdmobIdLength);
  // The set drops duplicates, so a size of 4 means that no two identifiers are equal.
  EXPECT_EQ(std::set<std::string>(admob.begin(), admob.end()).size(), 4u) << "four different identifiers";
  EXPECT_EQ(conf.gameId.RawValue().size(), AdConf::kGameIdLength);
  EXPECT_EQ(AdConf::Instance(*t.world).appId.RawValue(), admob[0]);
}

TEST(ConstStringConf, OneInstanceHoldsTheSixByteSample) {
  engine::test::TestWorld t;
  ConstStringConf& conf = ConstStringConf::Instance(*t.world);
  EXPECT_EQ(&ConstStringConf::Instance(*t.world), &conf);
  EXPECT_EQ(conf.sample.RawValue().size(), ConstStringConf::kSampleLength);
}
