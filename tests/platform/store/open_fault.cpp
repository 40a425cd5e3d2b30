#include "open_fault.h"

#include <atomic>
#include <cstdlib>
#include <sqlite3.h>
#include <string>

namespace store_testing {

namespace {

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gFaulty;
std::string gFile;
int gCode = SQLITE_OK;
std::atomic<int> gHits{0};

// Only the database file itself fails; its journal files and every other file open as usual.
int faultyOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  if ((flags & SQLITE_OPEN_MAIN_DB) && name && gFile == name) {
    ++gHits;
    file->pMethods = nullptr;
    return gCode;
  }
  return gReal->xOpen(gReal, name, file, flags, outFlags);
}

} // namespace

OpenFault::OpenFault(const std::filesystem::path& file, int sqliteCode) {
  sqlite3_initialize();
  gReal = sqlite3_vfs_find(nullptr);
  gFaulty = *gReal;
  gFaulty.zName = "busgame-open-fault";
  gFaulty.xOpen = faultyOpen;
  // SQLite hands the layer the full path it opens.
  gFile = std::filesystem::weakly_canonical(file).string();
  gCode = sqliteCode;
  gHits = 0;
  if (sqlite3_vfs_register(&gFaulty, 1) != SQLITE_OK) std::abort();
}

OpenFault::~OpenFault() {
  sqlite3_vfs_unregister(&gFaulty);
  sqlite3_vfs_register(gReal, 1);
}

int OpenFault::hits() const { return gHits; }

} // namespace store_testing
