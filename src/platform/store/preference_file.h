#pragma once
// The SQLite side of the preference store: one table of (key, kind, value) rows in a WAL
// database. Every statement is prepared once with bound parameters; keys are never SQL text.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/stored_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::store {

class PreferenceFile {
public:
  using Row = std::pair<std::string, StoredValue>;

  enum class OpenResult {
    Opened,
    // The file is damaged or is not a store at all: worth moving aside.
    Corrupt,
    // SQLite cannot use the file now (I/O error, full disk, no permission, read-only medium,
    // locked): the file may be sound, so it stays where it is.
    Unavailable,
    // Its folder cannot be made: there is no file to keep or move.
    Unusable,
  };

  enum class Access {
    ReadWrite, // falls back to reading when the file or its folder is read-only
    ReadOnly,  // never writes, not even the journal mode: another copy of the game owns the file
  };

  // Opens `file` (creating it and its folder), checks its integrity and prepares the
  // statements. On failure `error` says why.
  static OpenResult open(const std::filesystem::path& file, Access access, std::unique_ptr<PreferenceFile>& out,
                         std::string& error);
  ~PreferenceFile();
  PreferenceFile(const PreferenceFile&) = delete;
  PreferenceFile& operator=(const PreferenceFile&) = delete;

  bool readOnly() const { return readOnly_; }
  // How long a statement waits for another connection's lock before it fails as busy.
  void setLockWait(int milliseconds);

  // Calls `row` for every stored value; rows of an unknown kind or storage class are skipped
  // and counted in `skipped`.
  // On failure `corrupt` tells whether the file itself is damaged.
  bool readAll(const std::function<void(std::string key, StoredValue value)>& row, int& skipped, std::string& error,
               bool& corrupt);

  // Writes the rows in one transaction: all of them or, on failure, none. A later row of a key
  // replaces an earlier one.
  bool writeAll(const std::vector<Row>& rows, std::string& error);

private:
  PreferenceFile() = default;
  // Opens and checks the file on this connection; SQLITE_OK or the failing code with `error`.
  enum class Mode { ReadWrite, ReadOnly, Immutable };
  int connect(const std::filesystem::path& file, Mode mode, std::string& error);
  bool prepare(std::string& error);
  bool exec(const char* sql, std::string& error);
  std::string lastError() const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  bool readOnly_ = false;
};

// Moves `file` and its WAL and shared-memory companions to `<file>.broken-<n>` (the first free
// n). Returns the new path of the file, or an empty path with `error` set.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error);

} // namespace platform::store
