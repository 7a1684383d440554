/*
 * Covers four parts of QvGlobals: its fixed identity values, the seeding of preferences through
 * InitLine, the choice and creation of the local data folder, and the screen shape checks. Most
 * tests walk a table of cases and give each case a fresh store, path setup or screen size, so no
 * case leans on the one before. Where a fallback is expected, a LogCapture opened just before the
 * call counts the warnings. The private path and ad server helpers are reached through
 * ServicesPeer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Log.h"
#include "core/World.h"
#include "os/AppPaths.h"
#include "os/Screen.h"
#include "os/UrlOpener.h"
#include "prefs/PrefsStore.h"
#include "services/QvGlobals.h"
#include "tests/prefs/TempDir.h"
#include "tests/services/ServicesPeer.h"

using engine::PlatformKind;
using engine::PrefsStore;
using engine::PrefType;
using hunt::QvGlobals;
using hunt::test::ServicesPeer;
namespace fs = std::filesystem;

namespace {
// The stored type and value of one key, as the console shows them.
std::optional<PrefsStore::Entry> entry(const PrefsStore& prefs, const std::string& key) {
  // Searches the full list instead of using a typed getter, so a test sees which type was stored;
  // nullopt means the key is absent.
  for (const PrefsStore::Entry& e : prefs.entries()) {
    if (e.key == key) return e;
  }
  return std::nullopt;
}

// The check for empty is needed because all_of is true on an empty range. The lambda takes
// unsigned char because isdigit is undefined for negative values other than EOF.
bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

// ---- Identity values ----

TEST(QvGlobalsIdentity, ValuesHaveTheShapesTheirReadersNeed) {
  EXPECT_EQ(QvGlobals::version, "1.0");
  EXPECT_TRUE(QvGlobals::taptapId.empty());
  EXPECT_TRUE(allDigits(QvGlobals::APPLE_ID)) << QvGlobals::APPLE_ID;
  EXPECT_FALSE(QvGlobals::BundleId.empty());
  const std::string_view title = QvGlobals::GameTitle();
  EXPECT_FALSE(title.empty());
  EXPECT_TRUE(std::all_of(title.begin(), title.end(), [](unsigned char c) { return std::isalnum(c); }))
      << title;

  const std::string_view url = QvGlobals::APP_URL;
  EXPECT_TRUE(url.starts_with("https://")) << url;
  // Ties the store link to BundleId, so changing one without the other fails here.
  EXPECT_TRUE(url.ends_with("/store/apps/details?id=" + std::string(QvGlobals::BundleId))) << url;
  EXPECT_TRUE(engine::UrlOpener::isOpenable(url));
}

TEST(QvGlobalsIdentity, AdServerIsDecodedOnceAndKept) {
  const std::string& first = QvGlobals::AD_SERVER();
  EXPECT_TRUE(engine::UrlOpener::isOpenable(first)) << first;
  // Comparing addresses shows that both calls return the same string object; equal text alone
  // would also fit a second decode.
  EXPECT_EQ(&QvGlobals::AD_SERVER(), &first);
  EXPECT_EQ(QvGlobals::AD_SERVER(), first);
}

TEST(QvGlobalsIdentity, AnInvalidAdServerSettingGivesNoServerAndOneWarning) {
  EXPECT_EQ(ServicesPeer::DecodeAdServer("aHR0cHM6Ly9hLmV4YW1wbGUv"), "https://a.example/");
  engine::LogCapture log;
  // The added ! is outside the Base64 alphabet and makes the length 25, no multiple of four. The
  // capture starts after the valid decode, so the count belongs to this call alone.
  EXPECT_EQ(ServicesPeer::DecodeAdServer("aHR0cHM6Ly9hLmV4YW1wbGUv!"), "");
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
  EXPECT_FALSE(log.contains("aHR0c"));  // the setting itself stays out of the log
}

// ---- InitLine ----

TEST(InitLine, SeedsAnAbsentKeyWithTheRequestedType) {
  // Types 0, 1 and 2 store an int, a float and a text. Any other type tried here stores the int 0
  // whatever the text says, so "7" with type -1 gives 0 and not 7. Numbers are stored by value:
  // "-1e3" reads back as -1000.
  const struct {
    const char* val;
    int type;
    PrefType storedType;
    const char* storedValue;
  } cases[] = {
      {"7", 0, PrefType::Int, "7"},
      {"-12", 0, PrefType::Int, "-12"},
      {"2147483647", 0, PrefType::Int, "2147483647"},
      {"2.5", 1, PrefType::Float, "2.5"},
      {"-1e3", 1, PrefType::Float, "-1000"},
      {"hello world", 2, PrefType::Text, "hello world"},
      {"", 2, PrefType::Text, ""},
      {" 7 ", 2, PrefType::Text, " 7 "},  // text is stored as given
      {"junk", 5, PrefType::Int, "0"},
      {"7", -1, PrefType::Int, "0"},
      {"3", 3, PrefType::Int, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.val << "\" type " << c.type);
    // A new store per case keeps the key absent before the call and lets the entry count below be
    // exactly one.
    PrefsStore prefs;
    EXPECT_TRUE(QvGlobals::InitLine(prefs, "k", c.val, c.type));
    auto e = entry(prefs, "k");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, c.storedType);
    EXPECT_EQ(e->value, c.storedValue);
    EXPECT_EQ(prefs.entries().size(), 1u);
  }
}

// A key that exists makes InitLine return true without looking at the value: "junk" with type 0
// succeeds here, though it would fail to parse for an absent key. The type asked for need not
// match the stored one either.
TEST(InitLine, NeverOverwritesAStoredValueWhateverItsType) {
  const struct {
    const char* val;
    int type;
  } calls[] = {{"7", 0}, {"2.5", 1}, {"text", 2}, {"x", 5}, {"junk", 0}};
  for (const auto& call : calls) {
    SCOPED_TRACE(testing::Message() << '"' << call.val << "\" type " << call.type);
    PrefsStore prefs;
    prefs.setInt("i", 3);
    prefs.setFloat("f", 0.25f);
    prefs.setString("s", "kept");
    for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(QvGlobals::InitLine(prefs, key, call.val, call.type));
    EXPECT_EQ(prefs.getInt("i", -1), 3);
    EXPECT_EQ(prefs.getFloat("f", -1.0f), 0.25f);
    EXPECT_EQ(prefs.getString("s", ""), "kept");
    EXPECT_EQ(prefs.entries().size(), 3u);
  }
}

TEST(InitLine, StoresNothingWhenTheNumberDoesNotParse) {
  // A number must fill the whole text, with no blanks, plus sign, hex prefix or suffix. 2147483648
  // and -2147483649 are each one step outside int, 1e99 is beyond float, and infinities and NaN
  // are refused although they are valid float spellings. A refused value leaves the key absent, so
  // a later call can still seed it.
  const struct {
    const char* val;
    int type;
  } cases[] = {
      {"", 0},    {" 7", 0},         {"7 ", 0},          {"7x", 0},   {"+7", 0},   {"0x10", 0},
      {"3.5", 0}, {"2147483648", 0}, {"-2147483649", 0}, {"", 1},     {" 1.5", 1}, {"1.5 ", 1},
      {"1,5", 1}, {"1.5f", 1},       {"inf", 1},         {"-inf", 1}, {"nan", 1},  {"1e99", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.val << "\" type " << c.type);
    PrefsStore prefs;
    EXPECT_FALSE(QvGlobals::InitLine(prefs, "k", c.val, c.type));
    EXPECT_FALSE(prefs.hasKey("k"));
  }
}

// ---- Local data folder ----

namespace {
class QvGlobalsLocalDataPath : public ::testing::Test {
 protected:
  // One level below the temporary root, so a data folder that ended up beside the game's folder
  // would still land inside the root.
  fs::path persistent() const { return root_.path() / "game"; }

  TempDir root_;
  engine::AppPaths paths_;
};
}  // namespace

TEST_F(QvGlobalsLocalDataPath, DefaultIsCreatedInsideTheGamesFolder) {
  paths_.configure(persistent());
  const std::string path = QvGlobals::GetLocalDataPath(paths_);
  // The result ends in a slash, which lets callers append a file name directly, as the save.bin
  // lines below do.
  EXPECT_EQ(path, (persistent() / "quorvex.data").string() + "/");
  EXPECT_EQ(path.find(".."), std::string::npos);
  EXPECT_TRUE(fs::is_directory(path));

  // An existing folder and its files are left as they are.
  std::ofstream(path + "save.bin") << "x";
  EXPECT_EQ(QvGlobals::GetLocalDataPath(paths_), path);
  EXPECT_TRUE(fs::exists(path + "save.bin"));
}

TEST_F(QvGlobalsLocalDataPath, FollowsThePlatformAndNeverLeavesTheGamesFolder) {
  // On desktop the folder goes two levels above the application path: a/b/c gives a. From
  // "content" two levels up is already outside the persistent folder, and from /opt/hunt/app/data
  // it is /opt/hunt, so both fall back to the persistent folder with one warning.
  const struct {
    PlatformKind platform;
    const char* application;  // relative to the persistent folder, or absolute
    const char* expected;     // relative to the persistent folder
    bool warns;
  } cases[] = {
      {PlatformKind::Desktop, "", "quorvex.data", false},
      {PlatformKind::Editor, "", "quorvex.data", false},
      {PlatformKind::Android, "", "quorvex.data", false},
      {PlatformKind::IPhone, "content", "quorvex.data", false},  // the mobile path ignores it
      {PlatformKind::Desktop, "a/b/c", "a/quorvex.data", false},
      {PlatformKind::Desktop, "content", "quorvex.data", true},
      {PlatformKind::Desktop, "/opt/hunt/app/data", "quorvex.data", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << engine::toString(c.platform) << " " << c.application);
    paths_.configure(persistent(), c.application);
    engine::LogCapture log;
    const std::string path = ServicesPeer::LocalDataPathFor(paths_, c.platform);
    EXPECT_EQ(path, (persistent() / c.expected).string() + "/");
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), c.warns ? 1u : 0u);
  }
  // Checks the disk as well as the returned path: the refused place must not have been created on
  // the way to the fallback.
  EXPECT_FALSE(fs::exists("/opt/hunt/quorvex.data"));
}

TEST_F(QvGlobalsLocalDataPath, AFolderThatCannotBeMadeIsAWarning) {
  // A regular file stands where the parent folder should be, so creating the data folder must
  // fail. The path is still returned, and the caller learns of the failure only from the log.
  std::ofstream(root_.path() / "file") << "not a folder";
  paths_.configure(root_.path() / "file");
  engine::LogCapture log;
  EXPECT_EQ(QvGlobals::GetLocalDataPath(paths_), (root_.path() / "file" / "quorvex.data").string() + "/");
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
}

// ---- Screen shape ----

TEST(QvGlobalsScreenShape, LandscapeRatiosAndScreensWithoutArea) {
  engine::World world;
  engine::Screen& screen = engine::screen(world);
  // The limits are on width divided by height. 1000x749 is about 1.335 and counts as iPad while
  // 1000x748, about 1.337, does not; 10000x4628 is about 2.1608 and counts as iPhone8 while
  // 10000x4629, about 2.1603, does not. A zero in either dimension makes both answers false.
  const struct {
    int width, height;
    bool iPad, iPhone8;
  } cases[] = {
      {2048, 1536, true, false},                              // 4:3
      {1920, 1080, false, false},                             // 16:9
      {2560, 1600, false, false},                             // 16:10
      {1950, 900, false, true},                               // 19.5:9
      {2436, 1125, false, true},   {1000, 749, true, false},  // either side of the thresholds
      {1000, 748, false, false},   {10000, 4628, false, true},
      {10000, 4629, false, false}, {0, 1080, false, false},  // no width: nothing to divide by
      {1920, 0, false, false},     {0, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    screen.setSize(c.width, c.height);
    EXPECT_EQ(QvGlobals::isIPad(screen), c.iPad);
    EXPECT_EQ(QvGlobals::isiPhone8(screen), c.iPhone8);
  }
}
