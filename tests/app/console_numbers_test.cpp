/*
 * Checks how typed console words become numbers. Every reader returns an optional that is empty
 * when the word is refused, so acceptance and value are tested separately. Word tables drive the
 * plain and whole-number readers, and single checks cover the float one. The last test also passes
 * a string and a setting name, and compares the whole refusal sentence.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ConsoleNumbers.h"

TEST(ConsoleNumbers, ANumberIsTheWholeWordFiniteAndWithinItsBounds) {
  const struct {
    const char* word;
    bool read;
    double value;
  } cases[] = {
      {"0", true, 0.0},     {"-3.5", true, -3.5},  {"1e1", true, 10.0},   {"10", true, 10.0},
      {"10.5", false, 0.0}, {"-10.5", false, 0.0}, {"", false, 0.0},      {"1x", false, 0.0},
      {" 1", false, 0.0},   {"+1", false, 0.0},    {"0x10", false, 0.0},  {"nan", false, 0.0},
      {"inf", false, 0.0},  {"-inf", false, 0.0},  {"1e400", false, 0.0},
  };
  for (const auto& c : cases) {
    std::optional<double> v = app::readNumber(c.word, -10.0, 10.0);
    EXPECT_EQ(v.has_value(), c.read) << "'" << c.word << "'";
    // The 0.0 beside a refused word is only filler, so it is not compared.
    if (v && c.read) {
      EXPECT_DOUBLE_EQ(*v, c.value) << c.word;
    }
  }
}

TEST(ConsoleNumbers, AFloatSettingStaysWithinTheFloatRange) {
  // The largest float is about 3.4e38, so 1e39 fits a double but not a float.
  EXPECT_FALSE(app::readFloat("1e39"));
  EXPECT_FALSE(app::readFloat("-1e39"));
  EXPECT_FALSE(app::readFloat("1e39", 0.0, 1e300)) << "wider bounds are held to the float range";
  EXPECT_EQ(app::readFloat("0.25"), 0.25f);
}

TEST(ConsoleNumbers, AWholeNumberHasNoFractionNorExponentAndKeepsItsBounds) {
  // The huge values must be refused, not wrapped round into -7 to 7.
  const struct {
    const char* word;
    bool read;
  } cases[] = {
      {"0", true},    {"7", true},    {"-7", true}, {"8", false},  {"-2147483648", false},
      {"2.0", false}, {"1e1", false}, {"", false},  {"3 ", false}, {"99999999999999999999", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::readWhole(c.word, -7, 7).has_value(), c.read) << "'" << c.word << "'";
}

TEST(ConsoleNumbers, TheRefusalNamesTheSettingItsBoundsAndWhatWasTyped) {
  // One string serves all four refusals, so each must replace the previous text, not append to it.
  std::string problem;
  EXPECT_FALSE(app::readNumber("-1", 0.0, 100.0, &problem, "runSpeed"));
  EXPECT_EQ(problem, "runSpeed takes a number from 0 to 100, not '-1'");
  EXPECT_FALSE(app::readNumber("x", 0.0, 1e6, &problem, "hp"));
  EXPECT_EQ(problem, "hp takes a number from 0 to 1000000, not 'x'");
  EXPECT_FALSE(app::readNumber("2", 0.0, 0.5, &problem, "tauntChance"));
  EXPECT_EQ(problem, "tauntChance takes a number from 0 to 0.5, not '2'");
  EXPECT_FALSE(app::readWhole("1e30", 0, 1000, &problem, "faction"));
  EXPECT_EQ(problem, "faction takes a whole number from 0 to 1000, not '1e30'");
}
