/*
 * Checks that a navigation mesh written to disk comes back unchanged, that unusable files are
 * refused with a warning, and that Navigation chooses correctly between loading a bake and
 * building one. The BakeTest cases call NavMesh save and load directly and damage the saved bytes.
 * The NavigationCache cases go through buildOrLoad, with a new LevelLoad wherever a later run is
 * meant, so that only the folder on disk links the runs. There buildCount and loadCount tell how a
 * mesh was obtained, and LogCapture shows whether a file was refused on the way.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "core/Log.h"
#include "nav/NavMesh.h"
#include "nav/Navigation.h"
#include "tests/core/TestWorld.h"
#include "tests/nav/NavTestLevel.h"

using namespace engine;
using namespace engine::test;

namespace {
std::vector<char> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The iterators read the stream buffer directly, so whitespace and zero bytes survive. A file
  // that cannot be opened gives an empty vector, not an error.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Points over the whole level at three heights: ground, the box's middle, well above.
std::vector<Vec3> probeGrid() {
  // 29 stops from -21 to 21 along x and z at 3 heights give 2523 points. The step of 1.5 is exact
  // in a float, so adding it up gathers no error and the loops do reach 21.
  std::vector<Vec3> points;
  for (float y : {0.0f, 1.5f, 5.0f}) {
    for (float x = -21.0f; x <= 21.0f; x += 1.5f) {
      for (float z = -21.0f; z <= 21.0f; z += 1.5f) points.push_back({x, y, z});
    }
  }
  return points;
}

class BakeTest : public ::testing::Test {
 protected:
  BakeTest() : mesh(*NavMesh::build(smallLevel(), smallLevelSettings())), file(dir.path() / "level.bin") {}

  // Declared ahead of file, whose path is made from dir.path(): members are initialised in this
  // order.
  NavTempDir dir;
  NavMesh mesh;
  std::filesystem::path file;
};
}  // namespace

TEST_F(BakeTest, ALoadedBakeAnswersExactlyAsTheBuiltMesh) {
  ASSERT_TRUE(mesh.save(file));
  std::optional<NavMesh> loaded = NavMesh::load(file, mesh.key());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->key(), mesh.key());
  EXPECT_EQ(loaded->tileCount(), mesh.tileCount());
  EXPECT_EQ(loaded->polygonCount(), mesh.polygonCount());
  EXPECT_EQ(loaded->settings().agentRadius, mesh.settings().agentRadius);
  EXPECT_EQ(loaded->settings().cellSize, mesh.settings().cellSize);
  int onMesh = 0;
  for (Vec3 p : probeGrid()) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
    ASSERT_EQ(loaded->isOnMesh(p), mesh.isOnMesh(p));
    onMesh += mesh.isOnMesh(p);
    std::optional<Vec3> a = mesh.nearestPoint(p, {2.0f, 2.0f, 2.0f});
    std::optional<Vec3> b = loaded->nearestPoint(p, {2.0f, 2.0f, 2.0f});
    ASSERT_EQ(a.has_value(), b.has_value());
    if (a) {
      // No tolerance: loading has to restore the very same floats, so the same search ends at the
      // same point.
      EXPECT_EQ(*a, *b);
    }
  }
  EXPECT_GT(onMesh, 100) << "the probes must cover the mesh, not only empty space";
}

TEST_F(BakeTest, ABakeThatIsDamagedOrForOtherInputIsRejectedWithAWarning) {
  ASSERT_TRUE(mesh.save(file));
  const std::vector<char> good = readBytes(file);
  // Keeps the edits below in range: index 16, the cut of 100 bytes and the resize to 20 all need a
  // longer file than that.
  ASSERT_GT(good.size(), 1000u);
  struct Case {
    const char* name;
    void (*damage)(std::vector<char>&);
    std::uint64_t keyOffset;  // added to the right key
    const char* warning;
  };
  const Case cases[] = {
      {"not ours", [](std::vector<char>& b) { b[0] ^= 0x5A; }, 0, "not a baked navigation mesh"},
      {"another format version", [](std::vector<char>& b) { b[4] += 1; }, 0, "another version"},
      {"a flipped bit in a tile", [](std::vector<char>& b) { b[b.size() * 3 / 4] ^= 0x10; }, 0, "corrupt"},
      {"a flipped bit in the stored hash", [](std::vector<char>& b) { b[16] ^= 0x01; }, 0, "corrupt"},
      {"cut short", [](std::vector<char>& b) { b.resize(b.size() - 100); }, 0, "truncated"},
      {"trailing bytes", [](std::vector<char>& b) { b.insert(b.end(), 8, '\0'); }, 0, "trailing"},
      {"only part of a header", [](std::vector<char>& b) { b.resize(20); }, 0, "too short"},
      {"empty", [](std::vector<char>& b) { b.clear(); }, 0, "too short"},
      {"baked from other input", [](std::vector<char>&) {}, 1, "other geometry or settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the sound bytes, so damage does not pile up and each warning has one
    // cause.
    std::vector<char> bytes = good;
    c.damage(bytes);
    writeBytes(file, bytes);
    LogCapture log;
    // With keyOffset 0 the key is right and the refusal has to come from the bytes. The last case
    // leaves the bytes alone and is refused for a key that is one too high.
    EXPECT_FALSE(NavMesh::load(file, mesh.key() + c.keyOffset));
    EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning));
  }
  LogCapture log;
  EXPECT_FALSE(NavMesh::load(dir.path() / "missing.bin"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "cannot be opened"));
}

TEST_F(BakeTest, SavingLeavesNoHalfWrittenFileBehind) {
  ASSERT_TRUE(mesh.save(file));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  LogCapture log;
  EXPECT_FALSE(mesh.save(dir.path() / "no-such-folder" / "level.bin"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "could not write"));
}

namespace {
// Each world is a fresh level load: what the cache holds is all that carries over.
struct LevelLoad {
  // Declared first because nav is bound to a service of this world and is valid only while the
  // world lives.
  TestWorld t;
  Navigation& nav = t.world->service<Navigation>();
};
}  // namespace

TEST(NavigationCache, BuildsOnceThenLoadsTheBake) {
  NavTempDir dir;
  const NavGeometry level = smallLevel();
  {
    LevelLoad first;
    ASSERT_TRUE(first.nav.buildOrLoad(level, smallLevelSettings(), dir.path()));
    EXPECT_EQ(first.nav.buildCount(), 1);
    EXPECT_EQ(first.nav.loadCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(
        Navigation::cacheFile(dir.path(), NavMesh::keyOf(level, smallLevelSettings()))));
  }
  LevelLoad second;
  LogCapture log;
  ASSERT_TRUE(second.nav.buildOrLoad(level, smallLevelSettings(), dir.path()));
  EXPECT_EQ(second.nav.buildCount(), 0);
  EXPECT_EQ(second.nav.loadCount(), 1);
  EXPECT_EQ(log.count(LogLevel::Warning), 0u);
  ASSERT_TRUE(second.nav.mesh());
  EXPECT_TRUE(second.nav.mesh()->isOnMesh({-12.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(second.nav.mesh()->isOnMesh({0.0f, 0.0f, 0.0f}));
}

TEST(NavigationCache, ARejectedBakeIsRebuiltAndRewritten) {
  NavTempDir dir;
  const NavGeometry level = smallLevel();
  const std::filesystem::path file =
      Navigation::cacheFile(dir.path(), NavMesh::keyOf(level, smallLevelSettings()));
  { LevelLoad().nav.buildOrLoad(level, smallLevelSettings(), dir.path()); }

  // Another level's bake under this level's name, then a damaged one.
  NavGeometry otherLevel = smallLevel();
  otherLevel.addBox({10.0f, 1.0f, 10.0f}, {2.0f, 2.0f, 2.0f}, NavGeometry::kObstacle);
  // The file name now promises this level while the key stored inside belongs to the other one, so
  // the name alone must not decide.
  ASSERT_TRUE(NavMesh::build(otherLevel, smallLevelSettings())->save(file));
  {
    LevelLoad load;
    LogCapture log;
    ASSERT_TRUE(load.nav.buildOrLoad(level, smallLevelSettings(), dir.path()));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "other geometry or settings"));
    EXPECT_EQ(load.nav.buildCount(), 1);
    // The other level's box covers x and z from 9 to 11, so this point is on the mesh only if the
    // foreign bake was not used.
    EXPECT_TRUE(load.nav.mesh()->isOnMesh({10.0f, 0.0f, 10.0f})) << "this level has no box there";
  }
  // By now the rebuild has replaced the foreign bake, so the flipped bit hits a file with the
  // right key and the warning is about corruption.
  std::vector<char> bytes = readBytes(file);
  bytes[bytes.size() / 2] ^= 0x40;
  writeBytes(file, bytes);
  {
    LevelLoad load;
    LogCapture log;
    ASSERT_TRUE(load.nav.buildOrLoad(level, smallLevelSettings(), dir.path()));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "corrupt"));
    EXPECT_EQ(load.nav.buildCount(), 1);
  }
  LevelLoad load;
  ASSERT_TRUE(load.nav.buildOrLoad(level, smallLevelSettings(), dir.path()));
  EXPECT_EQ(load.nav.loadCount(), 1) << "the rebuild wrote a sound bake";
}

TEST(NavigationCache, ChangedGeometryOrSettingsBuildTheirOwnBake) {
  NavTempDir dir;
  // One Navigation serves all four calls, so its counters add up: three different inputs give
  // three builds, and the repeated one gives a load.
  LevelLoad load;
  NavGeometry moved = smallLevel();
  moved.addBox({10.0f, 1.0f, 10.0f}, {2.0f, 2.0f, 2.0f}, NavGeometry::kObstacle);
  NavSettings wider = smallLevelSettings();
  wider.agentRadius = 1.0f;
  ASSERT_TRUE(load.nav.buildOrLoad(smallLevel(), smallLevelSettings(), dir.path()));
  ASSERT_TRUE(load.nav.buildOrLoad(moved, smallLevelSettings(), dir.path()));
  ASSERT_TRUE(load.nav.buildOrLoad(smallLevel(), wider, dir.path()));
  EXPECT_EQ(load.nav.buildCount(), 3);
  // The box's wall is at x = 3. A radius of 0.5 lets the mesh start near 3.5, which would include
  // 3.8; a radius of 1 moves that edge to about 4.
  EXPECT_FALSE(load.nav.mesh()->isOnMesh({3.8f, 0.0f, 0.0f})) << "the wider agent's mesh is in use";
  ASSERT_TRUE(load.nav.buildOrLoad(moved, smallLevelSettings(), dir.path()));
  EXPECT_EQ(load.nav.loadCount(), 1);
  EXPECT_FALSE(load.nav.mesh()->isOnMesh({10.0f, 0.0f, 10.0f}));
}

TEST(NavigationCache, AnUnusableCacheFolderStillGivesAMesh) {
  NavTempDir dir;
  const std::filesystem::path notAFolder = dir.path() / "file";
  // A regular file stands where the folder should be, so no bake can be stored or found under it.
  writeBytes(notAFolder, {'x'});
  LevelLoad load;
  LogCapture log;
  ASSERT_TRUE(load.nav.buildOrLoad(smallLevel(), smallLevelSettings(), notAFolder));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "cache folder"));
  EXPECT_TRUE(load.nav.mesh()->isOnMesh({-12.0f, 0.0f, 0.0f}));
}

TEST(NavigationCache, NothingToBuildKeepsThePreviousMesh) {
  NavTempDir dir;
  LevelLoad load;
  ASSERT_TRUE(load.nav.buildOrLoad(smallLevel(), smallLevelSettings(), dir.path()));
  LogCapture log;
  // Failure must not clear what is in use: the call returns false, and the mesh from the first
  // call still answers below.
  EXPECT_FALSE(load.nav.buildOrLoad(NavGeometry{}, smallLevelSettings(), dir.path()));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "no walkable surface"));
  ASSERT_TRUE(load.nav.mesh());
  EXPECT_TRUE(load.nav.mesh()->isOnMesh({-12.0f, 0.0f, 0.0f}));
}

// A fresh data folder starts from the bakes that came with the game: one baked from this level's
// geometry and settings is loaded as it is, and nothing is written; any other is not used, and
// the level bakes its own into the cache folder as before.
TEST(NavigationCache, AShippedBakeIsTakenOnlyForTheInputsItWasBakedFrom) {
  const NavGeometry level = smallLevel();
  NavGeometry otherLevel = smallLevel();
  otherLevel.addBox({10.0f, 1.0f, 10.0f}, {2.0f, 2.0f, 2.0f}, NavGeometry::kObstacle);
  const std::uint64_t key = NavMesh::keyOf(level, smallLevelSettings());
  const std::uint64_t otherKey = NavMesh::keyOf(otherLevel, smallLevelSettings());
  struct Case {
    const char* what;
    const NavGeometry* baked;  // what the shipped bake was baked from
    std::uint64_t nameKey;     // the key its file is named for
    bool loaded;
    bool warned;
  };
  // A shipped bake is looked up by the key in its file name. The second row's file is named for
  // otherKey, so it is not found and no warning follows; the third is found under the right name
  // and refused for the key inside it.
  const Case cases[] = {
      {"this level's bake", &level, key, true, false},
      {"another level's bake", &otherLevel, otherKey, false, false},
      {"another level's bake under this level's name", &otherLevel, key, false, true},
  };
  for (const Case& c : cases) {
    // New folders for each row, so that no bake from an earlier row can be picked up.
    NavTempDir cache, shipped;
    ASSERT_TRUE(NavMesh::build(*c.baked, smallLevelSettings())
                    ->save(Navigation::cacheFile(shipped.path(), c.nameKey)));
    LevelLoad load;
    LogCapture log;
    ASSERT_TRUE(load.nav.buildOrLoad(level, smallLevelSettings(), cache.path(), shipped.path())) << c.what;
    EXPECT_EQ(load.nav.loadCount(), c.loaded ? 1 : 0) << c.what;
    EXPECT_EQ(load.nav.buildCount(), c.loaded ? 0 : 1) << c.what;
    EXPECT_EQ(log.count(LogLevel::Warning) > 0, c.warned) << c.what;
    // A cache file appears only when the level had to build; a shipped bake is used without being
    // copied there.
    EXPECT_EQ(std::filesystem::exists(Navigation::cacheFile(cache.path(), key)), !c.loaded) << c.what;
    EXPECT_TRUE(load.nav.mesh()->isOnMesh({10.0f, 0.0f, 10.0f})) << c.what << ": this level has no box there";
  }
}
