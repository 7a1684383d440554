/*
 * Supplies the app's identity strings, a strict Base64 codec, first-run preference values, the
 * local data folder and screen-shape tests. Identity values are build macros fixed at compile
 * time; the ad server address is decoded from one of them on first use. Bad input is reported by a
 * return value or a logged fallback instead of an exception of this code's own.
 */
#include "services/QvGlobals.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "core/Log.h"
#include "os/AppPaths.h"
#include "os/Screen.h"
#include "prefs/PrefsStore.h"

#if !defined(HUNT_APPLE_ID) || !defined(HUNT_BUNDLE_ID) || !defined(HUNT_STORE_WEB_HOST) || \
    !defined(HUNT_AD_SERVER_BASE64) || !defined(HUNT_GAME_TITLE)
#error "the app's identity settings come from services/CMakeLists.txt"
#endif

namespace hunt {

namespace fs = std::filesystem;

// constinit guarantees these are set before any dynamic initialisation, so other static objects
// can read them while starting up.
constinit const std::string_view QvGlobals::version = "1.0";
constinit const std::string_view QvGlobals::APPLE_ID = HUNT_APPLE_ID;
constinit const std::string_view QvGlobals::BundleId = HUNT_BUNDLE_ID;
constinit const std::string_view QvGlobals::taptapId = "";
constinit const std::string_view QvGlobals::APP_URL =
    "https://" HUNT_STORE_WEB_HOST "/store/apps/details?id=" HUNT_BUNDLE_ID;
constinit const std::string_view QvGlobals::CONSTANTS = HUNT_AD_SERVER_BASE64;

namespace {
// A character's position is its 6-bit value, and both encoder and decoder depend on this order.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kNotBase64 = 0xFF;

// Builds the inverse of the alphabet: 'A' gives 0, '/' gives 63, and every other byte outside it
// gives kNotBase64. Covering all 256 values means no input byte can index past the end.
constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNotBase64);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}
constexpr auto kDecode = makeDecodeTable();

// Accepts text only if the number uses all of it: "12" parses, while "12x", " 12", an empty text
// and an out-of-range value fail.
template <class T>
bool parseWhole(const std::string& text, T& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && end == last;
}

// Component-wise, so that "/p/x" is not taken to be inside "/p/xy".
bool isInside(const fs::path& child, const fs::path& parent) {
  auto c = child.begin();
  for (auto p = parent.begin(); p != parent.end(); ++p, ++c) {
    if (p->empty()) break;  // a trailing separator
    if (c == child.end() || *c != *p) return false;
  }
  // The child needs a further named component, so a folder does not count as inside itself. The
  // comparison is purely textual and follows no symbolic links.
  return c != child.end() && !c->empty();
}
}  // namespace

std::string_view QvGlobals::GameTitle() { return HUNT_GAME_TITLE; }

const std::string& QvGlobals::AD_SERVER() {
  // Decoded once from the build's constant: the same for every game, and never changed.
  static const std::string decoded = DecodeAdServer(CONSTANTS);
  // The reference stays valid until static objects are destroyed, and an invalid setting logs its
  // warning only on the first call.
  return decoded;
}

// Invalid text gives an empty string, so the caller sees the same result as for an empty setting.
std::string QvGlobals::DecodeAdServer(std::string_view base64) {
  if (std::optional<std::string> address = Base64ToString(base64)) return *std::move(address);
  // The setting may be a secret of sorts, so only its size goes to the log.
  engine::logWarning("the ad server setting (%zu characters) is not valid Base64; no ad server",
                     base64.size());
  return {};
}

std::optional<std::string> QvGlobals::Base64ToString(std::string_view base64Str) {
  if (base64Str.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // A non-empty text has at least four characters here, so reading the second from last is in
  // range.
  if (!base64Str.empty() && base64Str.back() == '=') padding = base64Str[base64Str.size() - 2] == '=' ? 2 : 1;
  const std::size_t dataChars = base64Str.size() - padding;

  std::string out;
  out.reserve(base64Str.size() / 4 * 3);
  std::uint32_t bits = 0;
  int bitCount = 0;
  for (std::size_t i = 0; i < dataChars; ++i) {
    std::uint8_t value = kDecode[static_cast<unsigned char>(base64Str[i])];
    if (value == kNotBase64) return std::nullopt;  // '=' before the end lands here too
    // Bits already written out stay in the word and drop off its top; at most the lowest 12 still
    // matter.
    bits = (bits << 6) | value;
    bitCount += 6;
    // For "QQ==" the two values of 16 make 1040 in 12 bits; shifting by 4 gives 65, 'A', with four
    // zero bits left. "QR==" would leave a 1 there and is refused below.
    if (bitCount >= 8) {
      bitCount -= 8;
      out.push_back(static_cast<char>((bits >> bitCount) & 0xFF));
    }
  }
  // Left-over bits must be zero, so that each text has exactly one encoding.
  if ((bits & ((1u << bitCount) - 1)) != 0) return std::nullopt;
  return out;
}

std::string QvGlobals::StringToBase64(std::string_view str) {
  std::string out;
  // Every started group of three bytes becomes four characters: 4 bytes need 8.
  out.reserve((str.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= str.size(); i += 3) {
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(str[i])) << 16 |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(str[i + 1])) << 8 |
                          static_cast<unsigned char>(str[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(group >> shift) & 0x3F]);
  }
  const std::size_t rest = str.size() - i;
  // One or two bytes remain. The missing low bits stay zero, as Base64ToString demands, and '='
  // fills the group: "A" becomes "QQ==".
  if (rest > 0) {
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(str[i])) << 16;
    if (rest == 2) group |= static_cast<std::uint32_t>(static_cast<unsigned char>(str[i + 1])) << 8;
    out.push_back(kAlphabet[(group >> 18) & 0x3F]);
    out.push_back(kAlphabet[(group >> 12) & 0x3F]);
    out.push_back(rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=');
    out.push_back('=');
  }
  return out;
}

// Gives a preference its first value and never overwrites an existing one. True means the key is
// present afterwards; false means val did not parse for its type and nothing was written.
bool QvGlobals::InitLine(engine::PrefsStore& prefs, const std::string& name, const std::string& val,
                         int type) {
  if (prefs.hasKey(name)) return true;
  switch (type) {
    case 0: {
      int value = 0;
      if (!parseWhole(val, value)) return false;
      prefs.setInt(name, value);
      return true;
    }
    case 1: {
      float value = 0.0f;
      // A stored infinity or NaN would poison every reader's arithmetic.
      if (!parseWhole(val, value) || !std::isfinite(value)) return false;
      prefs.setFloat(name, value);
      return true;
    }
    case 2: prefs.setString(name, val); return true;
    // An unknown type ignores val and stores the integer 0.
    default: prefs.setInt(name, 0); return true;
  }
}

std::string QvGlobals::GetLocalDataPath(const engine::AppPaths& paths) {
  return LocalDataPathFor(paths, engine::currentPlatform());
}

// Android and iPhone use a folder directly under the persistent path. Elsewhere it sits two levels
// above the application folder: with persistent path /p, application folder /p/a/b gives
// /p/quorvex.data, whereas /p/a would give /quorvex.data, which is outside and is replaced by the
// folder under /p.
std::string QvGlobals::LocalDataPathFor(const engine::AppPaths& paths, engine::PlatformKind platform) {
  const fs::path persistent = paths.persistentDataPath().lexically_normal();
  const fs::path own = persistent / "quorvex.data";
  fs::path folder = own;
  if (platform != engine::PlatformKind::Android && platform != engine::PlatformKind::IPhone) {
    folder = (paths.applicationDataPath() / ".." / ".." / "quorvex.data").lexically_normal();
    // A configured application folder less than two levels deep would put the data beside the
    // game's folder, where other programs' files live.
    if (!isInside(folder, persistent)) {
      engine::logWarning("local data folder %s is outside %s; using %s", folder.c_str(), persistent.c_str(),
                         own.c_str());
      folder = own;
    }
  }

  std::error_code ec;
  // The error_code form does not throw for a file system error; on failure the path is still
  // returned, so callers may get a folder that does not exist.
  fs::create_directories(folder, ec);
  if (ec)
    engine::logWarning("cannot create the local data folder %s: %s", folder.c_str(), ec.message().c_str());
  // The trailing slash lets callers append a file name directly.
  return folder.string() + "/";
}

// Judges by height over width alone: 1024x768 gives 0.75 and passes, 1920x1080 gives 0.5625 and
// does not. An empty screen is refused before the division.
bool QvGlobals::isIPad(const engine::Screen& screen) {
  if (screen.width() <= 0 || screen.height() <= 0) return false;
  return static_cast<float>(screen.height()) / static_cast<float>(screen.width()) >= 0.748634f;
}

// True for screens wider than about 2.16 to 1: 2436x1125 gives 0.4618 and passes, while 1920x1080
// at 0.5625 does not.
bool QvGlobals::isiPhone8(const engine::Screen& screen) {
  if (screen.width() <= 0 || screen.height() <= 0) return false;
  return static_cast<float>(screen.height()) / static_cast<float>(screen.width()) < 0.46282265f;
}

}  // namespace hunt
