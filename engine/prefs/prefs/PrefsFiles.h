#pragma once

// Inside engine/prefs only: what the store does to its file from outside SQLite.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::prefsdb {

// Caught before SQLite opens the file: it would delete a -wal lying next to a file it cannot read.
bool hasForeignHeader(const std::filesystem::path& file);

// A file: URI for the path, with the query after '?'.
std::string uriFor(const std::filesystem::path& file, std::string_view query);

std::filesystem::path withSuffix(std::filesystem::path path, std::string_view suffix);

// Keeps the player's old file, never deletes it. Its journal files go with it: left behind, SQLite
// would replay them into the fresh database. Returns where it went, or nullopt with error set.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error);

}  // namespace engine::prefsdb
