#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "os/PlatformKind.h"

namespace engine {
class AppPaths;
class PrefsStore;
class Screen;
}  // namespace engine

namespace hunt {

namespace test {
struct ServicesPeer;
}

// The app's identity values and a few utilities the game and its ad code share. The identity
// values are build settings (services/CMakeLists.txt); they are constant-initialised, so they can
// be read from any static initialiser.
class QvGlobals {
 public:
  static const std::string_view version;
  static const std::string_view APPLE_ID;  // numeric text
  static const std::string_view BundleId;
  static const std::string_view taptapId;
  // The app's page on the store's web site: "https://<host>/store/apps/details?id=<BundleId>".
  static const std::string_view APP_URL;

  static std::string_view GameTitle();
  // The ad server's base address, decoded on the first read and kept. A setting that is not
  // valid Base64 gives an empty address, with one warning.
  static const std::string& AD_SERVER();

  // Strict RFC 4648 Base64 with the standard alphabet: padding to a multiple of four, no
  // whitespace, pad bits zero. Anything else is nullopt. The bytes come back as they are (no
  // UTF-8 check): text is UTF-8 throughout the game.
  static std::optional<std::string> Base64ToString(std::string_view base64Str);
  static std::string StringToBase64(std::string_view str);

  // Seeds preference `name` unless the store already has it, whatever its type: type 0 the
  // integer in `val`, 1 the float, 2 `val` as text, any other type the integer 0. Numbers must
  // fill the whole text (no blanks, no '+', decimal point '.', floats finite). False, with
  // nothing stored, only when `val` does not parse as the requested number.
  static bool InitLine(engine::PrefsStore& prefs, const std::string& name, const std::string& val, int type);

  // The game's local data folder, created when missing, with a trailing '/'. On Android and
  // iPhone "<persistent>/quorvex.data/"; elsewhere "<app data>/../../quorvex.data/", normalised.
  static std::string GetLocalDataPath(const engine::AppPaths& paths);

  // Screen shape from engine::Screen (height / width). A screen without area is neither.
  static bool isIPad(const engine::Screen& screen);
  static bool isiPhone8(const engine::Screen& screen);

 private:
  friend struct test::ServicesPeer;

  static std::string LocalDataPathFor(const engine::AppPaths& paths, engine::PlatformKind platform);
  static std::string DecodeAdServer(std::string_view base64);

  static const std::string_view CONSTANTS;
};

}  // namespace hunt
