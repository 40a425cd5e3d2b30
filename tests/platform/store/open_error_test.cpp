// A store file SQLite cannot open now (I/O error, full disk, no permission, read-only medium) is
// left where it is: the run goes on in memory, says so once, and the next start opens the file
// again with everything it held. Only a damaged file is moved aside.

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>

#include "platform/engine/log.h"
#include "platform/preference_store.h"
#include "platform/store/open_fault.h"
#include "platform/store/temp_folder.h"
#include "platform/store/unprivileged.h"

namespace {

using platform::PreferenceStore;
using store_testing::OpenFault;
using store_testing::TempFolder;
namespace fs = std::filesystem;

constexpr const char* kNotSaved = "progress will not be saved: ";

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A store with a played-in save, closed cleanly.
class SavedStore : public ::testing::Test {
protected:
  void SetUp() override {
    PreferenceStore store(file);
    store.setInt("Cash", 300);
    store.setString("InfiniteDriveLocation", "City");
    ASSERT_TRUE(store.commit());
  }

  // The file as it was saved, still in its place, and a later start that reads it and saves.
  void expectTheSaveKeptForTheNextStart(const std::string& savedBytes) {
    EXPECT_FALSE(fs::exists(aside)) << "a file that merely cannot be opened now was moved aside";
    EXPECT_TRUE(bytesOf(file) == savedBytes) << "the file was changed";
    engine::LogCapture log;
    PreferenceStore nextStart(file);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    EXPECT_EQ(nextStart.getInt("Cash"), 300);
    EXPECT_EQ(nextStart.getString("InfiniteDriveLocation"), "City");
    EXPECT_TRUE(nextStart.saving());
  }

  TempFolder folder;
  fs::path file = folder / "preferences.db";
  fs::path aside = folder / "preferences.db.broken-1";
};

struct OpenError {
  const char* name;
  int code;
  bool damaged; // the code says the file itself is broken
};

void PrintTo(const OpenError& e, std::ostream* os) { *os << e.name; }

class StoreOpenError : public SavedStore, public ::testing::WithParamInterface<OpenError> {};

TEST_P(StoreOpenError, OnlyADamagedFileIsMovedAsideAnyOtherErrorKeepsItForTheNextStart) {
  const std::string saved = bytesOf(file);
  engine::LogCapture log;
  {
    OpenFault fault(file, GetParam().code);
    PreferenceStore store(file);
    ASSERT_GT(fault.hits(), 0) << "the fault never met the store";
    if (GetParam().damaged) {
      EXPECT_TRUE(fs::exists(aside));
      EXPECT_TRUE(bytesOf(aside) == saved) << "the damaged file is kept as it was";
      EXPECT_TRUE(log.contains("moved it to"));
      return;
    }

    ASSERT_EQ(log.lines().size(), 1u);
    const engine::LogLine& line = log.lines().front();
    EXPECT_EQ(line.level, engine::LogLevel::Warning);
    EXPECT_TRUE(line.text.starts_with(kNotSaved)) << line.text;
    EXPECT_NE(line.text.find(store_testing::quoted(file)), std::string::npos) << line.text;

    // The run goes on with a store in memory.
    EXPECT_FALSE(store.saving());
    EXPECT_FALSE(store.setInt("Cash", 5));
    EXPECT_EQ(store.getInt("Cash"), 5);
    EXPECT_FALSE(store.commitInBackground());
    EXPECT_FALSE(store.commit());
    EXPECT_EQ(log.lines().size(), 1u) << "said once, not again with each write or commit";
  }
  expectTheSaveKeptForTheNextStart(saved);
}

INSTANTIATE_TEST_SUITE_P(Codes, StoreOpenError,
                         ::testing::Values(OpenError{"DiskIoError", SQLITE_IOERR, false},
                                           OpenError{"DiskFull", SQLITE_FULL, false},
                                           OpenError{"CannotOpen", SQLITE_CANTOPEN, false},
                                           OpenError{"ReadOnlyMedium", SQLITE_READONLY, false},
                                           OpenError{"NoPermission", SQLITE_PERM, false},
                                           OpenError{"NotADatabase", SQLITE_NOTADB, true},
                                           OpenError{"Malformed", SQLITE_CORRUPT, true}),
                         [](const ::testing::TestParamInfo<OpenError>& info) { return info.param.name; });

using StoreWithoutPermission = SavedStore;

TEST_F(StoreWithoutPermission, AFileThisUserMayNotReadIsKeptForTheNextStart) {
  const std::string saved = bytesOf(file);
  // The folder is open to everyone, so moving the file aside would succeed: it must not happen.
  fs::permissions(folder.path(), fs::perms::all);
  fs::permissions(file, fs::perms::none);
  store_testing::expectUnprivileged([&] {
    using store_testing::check;
    engine::Log::setPrinting(false);
    engine::LogCapture log;
    PreferenceStore store(file);
    int failures = check(log.lines().size() == 1, "one log line");
    failures += check(!log.lines().empty() && log.lines()[0].level == engine::LogLevel::Warning, "a warning");
    failures += check(!log.lines().empty() && log.lines()[0].text.starts_with(kNotSaved), "it says why");
    failures += check(!store.hasKey("Cash"), "nothing was read");
    failures += check(!store.setInt("Cash", 1), "a write reports false");
    failures += check(store.getInt("Cash") == 1, "the run goes on with the written value");
    failures += check(!store.commit(), "the commit reports false");
    return failures;
  });
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  expectTheSaveKeptForTheNextStart(saved);
}

} // namespace
