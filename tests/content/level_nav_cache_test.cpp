/*
 * Checks that the bake folder is kept per world, so setting it on one world leaves another's
 * answer unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/LevelCreatures.h"
#include "core/World.h"

namespace {

TEST(LevelNavCache, EachGameBakesIntoItsOwnFolder) {
  engine::World a;
  engine::World b;
  // Read before a's folder is set, so the last check compares b with its earlier value.
  const std::filesystem::path shared = content::levelNavCacheFolder(b);
  EXPECT_FALSE(shared.empty()) << "without a folder of its own a game uses the build's";
  content::setLevelNavCacheFolder(a, "/data/first/navmesh");
  EXPECT_EQ(content::levelNavCacheFolder(a), "/data/first/navmesh");
  EXPECT_EQ(content::levelNavCacheFolder(b), shared) << "one game's bake folder is not the other's";
}

}  // namespace
