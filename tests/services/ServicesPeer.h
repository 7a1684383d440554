/*
 * Forwards calls from tests to static helpers of StoreView and QvGlobals, adding no logic of its
 * own.
 */
#pragma once

#include <string>
#include <string_view>

#include "os/PlatformKind.h"
#include "services/QvGlobals.h"
#include "services/StoreView.h"

namespace hunt::test {

// Reaches the private helpers behind the services' public operations.
struct ServicesPeer {
  static int StringToInt(std::string_view str) { return StoreView::StringToInt(str); }
  // The platform is an argument, so one test run can walk the path rules of several platforms.
  static std::string LocalDataPathFor(const engine::AppPaths& paths, engine::PlatformKind platform) {
    return QvGlobals::LocalDataPathFor(paths, platform);
  }
  static std::string DecodeAdServer(std::string_view base64) { return QvGlobals::DecodeAdServer(base64); }
};

}  // namespace hunt::test
