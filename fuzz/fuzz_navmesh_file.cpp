// The baked navigation mesh: any bytes in the file are loaded or refused, never trusted blindly;
// what loads answers queries. `--write-seed FILE` (replay builds) writes a real bake to start from.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Log.h"
#include "fuzz/FuzzTarget.h"
#include "nav/NavGeometry.h"
#include "nav/NavMesh.h"
#include "nav/NavSettings.h"

namespace {
namespace fs = std::filesystem;

const fs::path& file() {
  static const fs::path path =
      fs::temp_directory_path() / ("hunt-fuzz-nav-" + std::to_string(::getpid()) + ".bin");
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const engine::Log::SinkId quiet = engine::Log::current().addSink([](const engine::LogLine&) {});
  (void)quiet;
  {
    std::ofstream out(file(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (std::optional<engine::NavMesh> mesh = engine::NavMesh::load(file(), std::nullopt)) {
    mesh->key();
    mesh->tileCount();
    mesh->polygonCount();
    for (float x : {-30.0f, 0.0f, 5.0f}) {
      mesh->nearestPoint({x, 0.0f, x}, {2.0f, 4.0f, 2.0f});
      mesh->isOnMesh({x, 0.0f, -x});
    }
  }
  std::error_code ec;
  fs::remove(file(), ec);
  return 0;
}

// A small bake for the corpus: 20 m of ground with a box on it.
extern "C" int huntWriteSeed(const char* path) {
  engine::NavGeometry g;
  g.addGroundPlane({0.0f, 0.0f, 0.0f}, 20.0f, 20.0f);
  g.addBox({0.0f, 1.0f, 0.0f}, {3.0f, 2.0f, 3.0f}, engine::NavGeometry::kObstacle);
  engine::NavSettings s;
  s.cellSize = 0.5f;
  s.tileSize = 16;
  std::optional<engine::NavMesh> mesh = engine::NavMesh::build(g, s);
  return mesh && mesh->save(path) ? 0 : 1;
}
