/*
 * Tests three environment variables in turn; one that is set but empty counts as missing.
 */
#include "os/Display.h"

#include <cstdlib>

namespace engine {

namespace {
bool named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}
}  // namespace

bool displayAvailable() { return named("SDL_VIDEODRIVER") || named("DISPLAY") || named("WAYLAND_DISPLAY"); }

}  // namespace engine
