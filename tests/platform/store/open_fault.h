#pragma once
// Makes SQLite fail to open one database file with a chosen result code (SQLITE_IOERR,
// SQLITE_FULL, ...), as a full disk or a failing medium would, for as long as it lives. It sits
// under every connection of the process as SQLite's default file system layer, so the store
// meets the failure exactly where a real one would come from.

#include <filesystem>

namespace store_testing {

class OpenFault {
public:
  OpenFault(const std::filesystem::path& file, int sqliteCode);
  ~OpenFault();
  OpenFault(const OpenFault&) = delete;
  OpenFault& operator=(const OpenFault&) = delete;

  // How many opens of the file failed.
  int hits() const;
};

} // namespace store_testing
