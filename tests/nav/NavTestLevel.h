#pragma once

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "nav/NavGeometry.h"
#include "nav/NavSettings.h"

namespace engine::test {

// The small level: 40 m x 40 m of ground with a solid 6 x 3 x 10 m box in the middle, so that
// walking from -x to +x along z = 0 has to go round it.
inline constexpr Vec3 kBoxCenter{0.0f, 1.5f, 0.0f};
inline constexpr Vec3 kBoxSize{6.0f, 3.0f, 10.0f};

inline NavGeometry smallLevel() {
  NavGeometry g;
  g.addGroundPlane({0.0f, 0.0f, 0.0f}, 40.0f, 40.0f);
  g.addBox(kBoxCenter, kBoxSize, NavGeometry::kObstacle);
  return g;
}

inline NavSettings smallLevelSettings() {
  NavSettings s;
  s.buildThreads = 2;
  return s;
}

// Inside the box's footprint grown by margin (metres).
inline bool insideBox(Vec3 p, float margin = 0.0f) {
  return std::abs(p.x - kBoxCenter.x) < kBoxSize.x * 0.5f + margin &&
         std::abs(p.z - kBoxCenter.z) < kBoxSize.z * 0.5f + margin;
}

inline float distanceXZ(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A fresh folder per test, removed afterwards.
class NavTempDir {
 public:
  NavTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hunt-nav-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~NavTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  NavTempDir(const NavTempDir&) = delete;
  NavTempDir& operator=(const NavTempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine::test
