#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "nav/NavMesh.h"

namespace engine {

// The baked file: a header, then the Detour tiles as Detour wrote them, in tile-index order.
//
//   u32 magic 'HNAV', u32 version, u64 key, u64 payload hash, u64 payload bytes,
//   payload: the settings, Detour's mesh parameters, u32 tile count,
//            per tile: i32 x, i32 z, u32 bytes, the tile's bytes.
//
// Native byte order: bakes are made and read on the same kind of machine.
class NavMeshFile {
 public:
  static constexpr std::uint32_t kMagic = 0x56414E48;  // "HNAV" read as little-endian
  static constexpr std::uint32_t kVersion = 1;
  static constexpr std::size_t kHeaderBytes = 32;

  static bool save(const NavMesh& mesh, const std::filesystem::path& path);
  static std::optional<NavMesh> load(const std::filesystem::path& path,
                                     std::optional<std::uint64_t> expectedKey);
};

}  // namespace engine
