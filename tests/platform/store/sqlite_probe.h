#pragma once
// Looks into a store file through a connection of its own, to see what really reached the disk.

#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace store_testing {

class SqliteProbe {
public:
  // With `create`, a missing file is made (an empty database).
  explicit SqliteProbe(const std::filesystem::path& file, bool create = false);
  ~SqliteProbe();
  SqliteProbe(const SqliteProbe&) = delete;
  SqliteProbe& operator=(const SqliteProbe&) = delete;

  bool opened() const { return db_ != nullptr; }
  // The text of PRAGMA integrity_check ("ok" when sound), or the error.
  std::string integrityCheck();
  std::string journalMode();
  // The committed int value of a key, if there is one.
  std::optional<long long> intValue(const std::string& key);
  long long rowCount();
  // Runs SQL, giving the error text or "" on success.
  std::string exec(const std::string& sql);

private:
  sqlite3* db_ = nullptr;
};

} // namespace store_testing
