#pragma once

namespace engine {

enum class PlatformKind { Desktop, Android, IPhone, Editor };

const char* toString(PlatformKind kind);

// What this build runs on, fixed when it is compiled.
PlatformKind currentPlatform();

}  // namespace engine
