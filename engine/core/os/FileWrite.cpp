/*
 * Saves bytes under a name not yet in use, going through a dot-prefixed temporary file in the
 * target folder. writeNewFile fills and flushes that file with writeAll, then tries the names from
 * candidate in order and hard-links the file to the first free one. Each return after the
 * temporary file is opened unlinks it first; after a successful link the data lives on under its
 * final name.
 */
#include "os/FileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxSuffix = 99;

std::string reason(int error) { return std::strerror(error); }

// Writes and flushes every byte; false with errno kept on failure.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop carries on from done; a call interrupted by
  // a signal before writing anything is repeated.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::fsync(fd) == 0;
}

fs::path candidate(const fs::path& folder, std::string_view name, int suffix) {
  // Suffix 0 is the plain name; "shot.png" with suffix 2 gives "shot_2.png".
  if (suffix == 0) return folder / fs::path(name);
  fs::path plain(name);
  return folder / (plain.stem().string() + "_" + std::to_string(suffix) + plain.extension().string());
}

}  // namespace

FileWriteResult writeNewFile(const fs::path& folder, std::string_view name,
                             std::span<const std::uint8_t> bytes) {
  FileWriteResult result;
  result.path = folder / fs::path(name);
  const fs::path temporary = folder / ("." + std::string(name) + ".part");
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    result.error = "cannot create " + temporary.string() + ": " + reason(errno);
    return result;
  }
  const bool written = writeAll(fd, bytes);
  // Saved before close, which may set errno itself.
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    result.error = "cannot write " + temporary.string() + ": " + reason(written ? errno : writeError);
    ::unlink(temporary.c_str());
    return result;
  }
  // A hard link fails instead of replacing an existing file, which rename would do.
  for (int suffix = 0; suffix <= kMaxSuffix; ++suffix) {
    fs::path target = candidate(folder, name, suffix);
    result.path = target;
    if (::link(temporary.c_str(), target.c_str()) == 0) {
      ::unlink(temporary.c_str());
      result.ok = true;
      return result;
    }
    // Only a taken name leads to the next suffix; other errors end the search at once.
    if (errno != EEXIST) {
      result.error = "cannot create " + target.string() + ": " + reason(errno);
      ::unlink(temporary.c_str());
      return result;
    }
  }
  result.error = "every name like " + candidate(folder, name, 0).string() + " is taken";
  ::unlink(temporary.c_str());
  return result;
}

}  // namespace engine
