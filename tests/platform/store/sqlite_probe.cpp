/*
 * Reads and changes a store file over its own SQLite connection, open as long as the probe lives.
 * The text queries return SQLite's error message in place of a result, while intValue gives an
 * empty optional on failure. A transaction begun through exec stays open, with its locks, until a
 * later exec ends it.
 */
#include "sqlite_probe.h"

#include <sqlite3.h>

namespace store_testing {

namespace {
std::string firstText(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    // SQLite owns this text and frees it with the statement, so it is copied before finalize.
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
  } else {
    out = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  return out;
}
} // namespace

SqliteProbe::SqliteProbe(const std::filesystem::path& file, bool create) {
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  // A failed open usually still yields a handle, which must be closed before db_ is nulled.
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

SqliteProbe::~SqliteProbe() { sqlite3_close_v2(db_); }

std::string SqliteProbe::integrityCheck() { return firstText(db_, "PRAGMA integrity_check"); }
std::string SqliteProbe::journalMode() { return firstText(db_, "PRAGMA journal_mode"); }

std::optional<long long> SqliteProbe::intValue(const std::string& key) {
  sqlite3_stmt* stmt = nullptr;
  std::optional<long long> out;
  if (sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1 AND kind = 0", -1, &stmt, nullptr) != SQLITE_OK)
    return out;
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (sqlite3_step(stmt) == SQLITE_ROW) out = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return out;
}

// An error text, as from a file without prefs, makes stoll throw.
long long SqliteProbe::rowCount() { return std::stoll(firstText(db_, "SELECT count(*) FROM prefs")); }

std::string SqliteProbe::exec(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return "";
  std::string out = message ? message : "error";
  sqlite3_free(message);
  return out;
}

} // namespace store_testing
