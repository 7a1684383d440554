#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct FileWriteResult {
  bool ok = false;
  std::filesystem::path path;  // the file written; on failure, the one that was tried
  std::string error;           // why it failed; empty on success
};

// Writes bytes to a new file `name` in an existing folder without ever replacing a file: when the
// name is taken, the first free of "<stem>_1<ext>" to "<stem>_99<ext>" is used. The bytes go to a
// temporary file in the same folder first, are flushed to disk and are then linked into place,
// so a write cut short never leaves a broken file under a final name. The temporary file is
// removed in every case.
FileWriteResult writeNewFile(const std::filesystem::path& folder, std::string_view name,
                             std::span<const std::uint8_t> bytes);

}  // namespace engine
