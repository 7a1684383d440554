/*
 * Names the platform kinds and picks the current one by preprocessor; builds without __ANDROID__
 * defined report Desktop.
 */
#include "os/PlatformKind.h"

namespace engine {

const char* toString(PlatformKind kind) {
  switch (kind) {
    case PlatformKind::Desktop: return "desktop";
    case PlatformKind::Android: return "android";
    case PlatformKind::IPhone: return "iphone";
    case PlatformKind::Editor: return "editor";
  }
  // Reached only by a value cast from outside the enumerators.
  return "?";
}

PlatformKind currentPlatform() {
#if defined(__ANDROID__)
  return PlatformKind::Android;
#else
  return PlatformKind::Desktop;
#endif
}

}  // namespace engine
