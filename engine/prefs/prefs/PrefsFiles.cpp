/*
 * Deals with a database file purely through the file system: tests its first bytes, spells its
 * path as a URI and renames it out of the way. moveAside() builds the new name from utcStamp() and
 * withSuffix(), then takes along the files listed in kCompanions.
 */
#include "prefs/PrefsFiles.h"

#include <ctime>
#include <fstream>
#include <system_error>

namespace engine::prefsdb {

namespace fs = std::filesystem;

namespace {

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

}  // namespace

bool hasForeignHeader(const fs::path& file) {
  // The explicit length keeps the closing zero byte in the comparison. A file of 5 bytes gives a
  // shorter view, so it counts as foreign.
  static constexpr std::string_view kMagic("SQLite format 3\0", 16);
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  char head[16];
  in.read(head, sizeof head);
  std::streamsize got = in.gcount();
  // An empty file is a database SQLite has yet to write.
  return got != 0 && std::string_view(head, static_cast<std::size_t>(got)) != kMagic;
}

std::string uriFor(const fs::path& file, std::string_view query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                 c == '.' || c == '_' || c == '-' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      // Escaping '?' as %3F keeps a path from starting the query early. The unsigned c keeps both
      // indexes within 0 to 15.
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

fs::path withSuffix(fs::path path, std::string_view suffix) {
  path += suffix;
  return path;
}

std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
  std::error_code ec;
  std::string base = std::string(".corrupt-") + utcStamp();
  fs::path target = withSuffix(file, base);
  // A second move within the same second gets "-1", the next "-2". A leftover -wal also rules a
  // name out, since rename would replace it.
  for (int n = 1; fs::exists(target, ec) || fs::exists(withSuffix(target, "-wal"), ec); ++n)
    target = withSuffix(file, base + "-" + std::to_string(n));

  // Journal files are moved even when the main file is gone.
  if (fs::exists(file, ec)) {
    fs::rename(file, target, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
  }
  for (std::string_view companion : kCompanions) {
    fs::path from = withSuffix(file, companion);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, withSuffix(target, companion), ec);
    if (ec) {
      error = "moved the file but not its " + std::string(companion) + ": " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace engine::prefsdb
