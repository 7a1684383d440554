#include "prefs/SqliteStatement.h"

namespace engine::prefsdb {
namespace {

// sqlite3_bind_text binds NULL for a null pointer, and an empty string_view may carry one.
const char* textData(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

}  // namespace

bool bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, textData(text), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
         SQLITE_OK;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  int bytes = sqlite3_column_bytes(stmt, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

}  // namespace engine::prefsdb
