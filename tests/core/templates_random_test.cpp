/*
 * Checks how named templates are built into a world and how the random generator behaves. Each
 * test makes its own world or generators, so no state passes between tests. The random tests use
 * fixed seeds, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/core/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;

TEST(Templates, InstantiateCallsTheFactoryAndPlacesTheCopy) {
  TestWorld t;
  int built = 0;
  t.world->templates().add("crate", [&](World& w) -> GameObject& {
    ++built;
    return w.createObject("crate");
  });
  GameObject& parent = t.world->createObject("parent");
  parent.transform().setPosition({10, 0, 0});
  GameObject* a =
      t.world->templates().instantiate(*t.world, "crate", {1, 2, 3}, math::identity(), &parent.transform());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(a->parent(), &parent);
  EXPECT_NEAR(a->transform().position().x, 1.0f, 1e-6f);  // the position is in world space
  // The parent is neither turned nor scaled, so the local x is plain subtraction: 1 - 10 = -9.
  EXPECT_NEAR(a->transform().localPosition().x, -9.0f, 1e-6f);
}

TEST(Templates, MissingNameGivesNoneAndAWarning) {
  TestWorld t;
  LogCapture log;
  EXPECT_FALSE(t.world->templates().has("popUpText"));
  EXPECT_EQ(t.world->templates().instantiate(*t.world, "popUpText"), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "popUpText"));
}

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    float x = a.value();
    EXPECT_EQ(x, b.value());
    // The differences are gathered over 100 draws, because two seeds may agree on a single value
    // by chance.
    differs |= x != c.value();
  }
  EXPECT_TRUE(differs);
}

TEST(Random, RangesStayInsideTheirBounds) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) {
    float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    float f = r.range(-2.0f, 3.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 3.0f);
    int n = r.range(0, 100);
    ASSERT_GE(n, 0);
    // The integer range leaves out its upper bound, while the float range above may return it.
    ASSERT_LT(n, 100);
    seen.insert(n);
  }
  EXPECT_EQ(seen.size(), 100u);  // every percentage is reachable
  EXPECT_EQ(r.range(5, 5), 5);
  // A reversed range gives its first argument, as the empty range 5 to 5 does.
  EXPECT_EQ(r.range(5, 2), 5);
  EXPECT_EQ(r.range(-3, -2), -3);
}
