#pragma once

#include <string_view>

#include "core/Routine.h"

namespace engine {
class World;
}

namespace hunt {

namespace test {
struct ServicesPeer;
}

// Links to the platform's store app. The routines open their link in their first step, so
// nothing opens until a component starts them.
class StoreView {
 public:
  // The maker's account in the store; a build setting (services/CMakeLists.txt).
  static const std::string_view DeveloperId;

  // "market://details?id=" + QvGlobals::BundleId
  static engine::Routine RateGame(engine::World& world);
  // "market://developer?id=" + DeveloperId
  static engine::Routine MoreGame(engine::World& world);

 private:
  friend struct test::ServicesPeer;

  // -1 for empty text or anything but a decimal integer once blanks around it are trimmed.
  static int StringToInt(std::string_view str);
};

}  // namespace hunt
