#include "platform/store/preference_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

#include "platform/engine/log.h"

namespace platform::store {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs ("
                                     "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert = "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Only these say the file itself is damaged; every other failure (I/O, full disk, permission,
// read-only medium, a lock) may pass, so the file must stay where it is.
bool corruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Steps a statement that returns one text row (pragmas) and gives that text.
bool singleText(sqlite3* db, const char* sql, std::string& out, int& code) {
  sqlite3_stmt* stmt = nullptr;
  code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (code == SQLITE_OK) {
    code = sqlite3_step(stmt);
    if (code == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      out = text ? reinterpret_cast<const char*>(text) : "";
      code = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return code == SQLITE_OK;
}

std::optional<StoredValue> readValue(sqlite3_stmt* select) {
  const int type = sqlite3_column_type(select, 2);
  switch (static_cast<ValueKind>(sqlite3_column_int(select, 1))) {
  case ValueKind::Int: {
    if (type != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 v = sqlite3_column_int64(select, 2);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return StoredValue(static_cast<int>(v));
  }
  case ValueKind::Float:
    // SQLite keeps a NaN as NULL.
    if (type == SQLITE_NULL) return StoredValue(std::numeric_limits<float>::quiet_NaN());
    if (type != SQLITE_FLOAT) return std::nullopt;
    return StoredValue(static_cast<float>(sqlite3_column_double(select, 2)));
  case ValueKind::String: {
    if (type != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
    return StoredValue(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 2))));
  }
  }
  return std::nullopt;
}

// The first line of an integrity report that names a problem.
std::string firstProblem(const std::string& report) {
  std::size_t at = 0;
  if (report.starts_with("***")) at = report.find('\n') == std::string::npos ? 0 : report.find('\n') + 1;
  return report.substr(at, report.find('\n', at) - at);
}

// A read-only URI that reads the main file alone, ignoring (and never creating) journal files.
std::string immutableUri(const fs::path& file) {
  std::string uri = "file:";
  for (char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char hex[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      uri += '%';
      uri += hex[byte >> 4];
      uri += hex[byte & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

} // namespace

PreferenceFile::OpenResult PreferenceFile::open(const fs::path& file, Access access,
                                                std::unique_ptr<PreferenceFile>& out, std::string& error) {
  out.reset();
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      error = "cannot create its folder: " + ec.message();
      return OpenResult::Unusable;
    }
  }
  const bool existed = fs::exists(file, ec);
  if (existed && fs::is_directory(file, ec)) {
    error = "it is a folder, not a store file";
    return OpenResult::Corrupt;
  }

  std::unique_ptr<PreferenceFile> f(new PreferenceFile());
  int code = f->connect(file, access == Access::ReadOnly ? Mode::ReadOnly : Mode::ReadWrite, error);
  // In a folder we may not write to, a WAL file cannot even be read the normal way; the values
  // of its last clean close are still in the main file.
  if (code != SQLITE_OK && existed && (code & 0xff) == SQLITE_READONLY) {
    f.reset(new PreferenceFile());
    code = f->connect(file, Mode::Immutable, error);
  }
  if (code != SQLITE_OK) return existed && corruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
  out = std::move(f);
  return OpenResult::Opened;
}

int PreferenceFile::connect(const fs::path& file, Mode mode, std::string& error) {
  int code = SQLITE_OK;
  switch (mode) {
  case Mode::ReadWrite:
    code = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    break;
  case Mode::ReadOnly: code = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr); break;
  case Mode::Immutable:
    code = sqlite3_open_v2(immutableUri(file).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    break;
  }
  if (code != SQLITE_OK) {
    error = db_ ? lastError() : sqlite3_errstr(code);
    // "unable to open database file" alone does not say that this user may not read it.
    if ((code & 0xff) == SQLITE_CANTOPEN && ::access(file.c_str(), R_OK) != 0 && errno != ENOENT)
      error += std::string(" (") + std::strerror(errno) + ")";
    return code;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 200);
  // Until the file has passed its check, closing must not fold its journal into it or delete
  // the journal: both may be needed to see what went wrong.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  readOnly_ = mode != Mode::ReadWrite || sqlite3_db_readonly(db_, "main") == 1;

  std::string check;
  if (!singleText(db_, "PRAGMA quick_check", check, code)) {
    error = lastError();
    return code;
  }
  if (check != "ok") {
    error = "integrity check failed: " + firstProblem(check);
    return SQLITE_CORRUPT;
  }
  // A table of the same name but another shape belongs to something else; find out before
  // the file is changed in any way.
  std::string tables;
  if (!singleText(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", tables, code)) {
    error = lastError();
    return code;
  }
  if (tables != "0" && !prepare(error)) {
    // The schema has been read by now, so a plain SQL error means columns of another shape.
    code = sqlite3_extended_errcode(db_);
    return (code & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : code;
  }
  if (!readOnly_) {
    std::string mode;
    if (!singleText(db_, "PRAGMA journal_mode = WAL", mode, code)) {
      error = lastError();
      return code;
    }
    // Without WAL (a file system with no shared memory) the rollback journal still keeps
    // commits atomic.
    if (mode != "wal") engine::Log::warning("Preference store \"" + file.string() + "\" runs without WAL: " + mode);
    if (!exec("PRAGMA synchronous = FULL", error) || !exec(kCreateTable, error)) return sqlite3_extended_errcode(db_);
  }
  if (!select_ && !prepare(error)) return sqlite3_extended_errcode(db_);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return SQLITE_OK;
}

void PreferenceFile::setLockWait(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

PreferenceFile::~PreferenceFile() {
  for (sqlite3_stmt* s : {select_, upsert_, begin_, commit_}) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

bool PreferenceFile::prepare(std::string& error) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&select_, kSelectAll}, {&upsert_, kUpsert}, {&begin_, "BEGIN IMMEDIATE"}, {&commit_, "COMMIT"}};
  for (auto [stmt, sql] : statements) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      error = lastError();
      return false;
    }
  }
  return true;
}

bool PreferenceFile::exec(const char* sql, std::string& error) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  error = lastError();
  return false;
}

std::string PreferenceFile::lastError() const { return sqlite3_errmsg(db_); }

bool PreferenceFile::readAll(const std::function<void(std::string, StoredValue)>& row, int& skipped, std::string& error,
                             bool& corrupt) {
  skipped = 0;
  corrupt = false;
  int code;
  while ((code = sqlite3_step(select_)) == SQLITE_ROW) {
    std::optional<StoredValue> value = readValue(select_);
    if (!value) {
      ++skipped;
      continue;
    }
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
    row(std::string(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(select_, 0))), std::move(*value));
  }
  sqlite3_reset(select_);
  if (code == SQLITE_DONE) return true;
  error = lastError();
  corrupt = corruption(code);
  return false;
}

bool PreferenceFile::writeAll(const std::vector<Row>& rows, std::string& error) {
  auto stepOnce = [this](sqlite3_stmt* stmt) {
    const int code = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return code == SQLITE_DONE;
  };
  bool ok = stepOnce(begin_);
  for (std::size_t i = 0; ok && i < rows.size(); ++i) {
    const auto& [key, value] = rows[i];
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(kindOf(value)));
    if (const int* i32 = std::get_if<int>(&value)) {
      sqlite3_bind_int(upsert_, 3, *i32);
    } else if (const float* f = std::get_if<float>(&value)) {
      sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
      const std::string& s = std::get<std::string>(value);
      sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    ok = stepOnce(upsert_);
    sqlite3_clear_bindings(upsert_);
  }
  if (ok) ok = stepOnce(commit_);
  if (ok) return true;
  error = lastError();
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

fs::path moveAside(const fs::path& file, std::string& error) {
  std::error_code ec;
  fs::path target;
  for (int n = 1;; ++n) {
    target = file;
    target += ".broken-" + std::to_string(n);
    if (!fs::exists(target, ec)) break;
  }
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  // The journal files belong to the broken file; one left behind could be replayed into the
  // fresh store.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path companion = file;
    companion += suffix;
    if (!fs::exists(companion, ec)) continue;
    fs::path companionTarget = target;
    companionTarget += suffix;
    fs::rename(companion, companionTarget, ec);
    if (ec && !fs::remove(companion, ec)) {
      error = "cannot move " + companion.filename().string() + " aside: " + ec.message();
      return {};
    }
  }
  return target;
}

} // namespace platform::store
