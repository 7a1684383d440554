/*
 * Decides whether a requested file path stays under a root folder, and splits it into a resolved
 * folder and a bare name. resolveInside canonicalises the root, checks the name, canonicalises the
 * parent folder and only then calls within, whose comparison needs both sides resolved.
 */
#include "os/PathInside.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Whether `path` is `root` or lies below it; both absolute and free of links and dots.
bool within(const fs::path& root, const fs::path& path) {
  auto r = root.begin(), p = path.begin();
  // Whole components are compared, so /data/ab is not within /data/a although the text matches as
  // a prefix.
  for (; r != root.end(); ++r, ++p) {
    if (p == path.end() || *r != *p) return false;
  }
  return true;
}
}  // namespace

PathInsideResult resolveInside(const fs::path& root, const fs::path& requested) {
  PathInsideResult result;
  std::error_code ec;
  const fs::path base = fs::canonical(root, ec);
  if (ec) {
    result.error = "the data folder " + root.string() + " cannot be used: " + ec.message();
    return result;
  }
  const fs::path name = requested.filename();
  // A trailing slash leaves an empty filename, so "saves/" is refused here too.
  if (requested.empty() || name.empty() || name == "." || name == "..") {
    result.error = "the path must end in a file name";
    return result;
  }
  const fs::path wanted = requested.is_absolute() ? requested : base / requested;
  const fs::path folder = fs::canonical(wanted.parent_path(), ec);
  if (ec) {
    result.error = "no folder " + wanted.parent_path().string() + " inside the data folder: " + ec.message();
    return result;
  }
  if (!within(base, folder)) {
    result.error = requested.string() + " lies outside the data folder " + base.string();
    return result;
  }
  result.ok = true;
  result.folder = folder;
  result.name = name.string();
  return result;
}

}  // namespace engine
