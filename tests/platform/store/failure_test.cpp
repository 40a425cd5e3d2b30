// Writes that cannot be saved are reported to the caller and never stop the game.

#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include "platform/engine/log.h"
#include "platform/preference_store.h"
#include "platform/store/sqlite_probe.h"
#include "platform/store/temp_folder.h"
#include "platform/store/unprivileged.h"

namespace {

using platform::PreferenceStore;
using store_testing::check;
using store_testing::expectUnprivileged;
using store_testing::SqliteProbe;
using store_testing::TempFolder;
namespace fs = std::filesystem;

// These tests make saving fail through a blocked path, a lock held by a second SQLite connection,
// and missing permissions. In each case the store keeps serving the values written in this run,
// while its writes and commits return false. Where the lock goes away, the kept writes must reach
// the file on a later commit, and the log must carry one line for the failure and one for the
// recovery. A LogCapture is created before the step whose messages it should hold, and results on
// disk are read through a new store or a probe.
TEST(StoreFailure, AFolderThatCannotBeMadeLeavesAWorkingUnsavedStore) {
  TempFolder folder;
  std::ofstream(folder / "blocker") << "a file where the data folder should be";
  const fs::path file = folder.path() / "blocker" / "busgame" / "preferences.db";

  engine::LogCapture log;
  PreferenceStore store(file);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  EXPECT_NE(log.lines()[0].text.find(store_testing::quoted(file) + " cannot be opened"), std::string::npos);
  EXPECT_NE(log.lines()[0].text.find("settings will not be saved"), std::string::npos);

  EXPECT_FALSE(store.saving());
  EXPECT_FALSE(store.setInt("Cash", 40));
  EXPECT_FALSE(store.setString("InfiniteDriveLocation", "Snow"));
  // The run goes on with the values it wrote.
  EXPECT_EQ(store.getInt("Cash"), 40);
  EXPECT_EQ(store.getString("InfiniteDriveLocation"), "Snow");
  EXPECT_FALSE(store.commit());
}

// Another process holds the write lock, so commits fail until it lets go.
TEST(StoreFailure, AFailedCommitIsReportedKeptAndRetried) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  PreferenceStore store(file);
  // This first commit makes sure the file and its prefs table exist before the probe inserts into
  // them.
  ASSERT_TRUE(store.setInt("Cash", 10));
  ASSERT_TRUE(store.commit());

  SqliteProbe other(file);
  // BEGIN IMMEDIATE takes SQLite's write lock at once. The transaction stays open until the COMMIT
  // further down, and until then the store can read but not write.
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('Other', 0, 1)"), "");

  engine::LogCapture log;
  EXPECT_TRUE(store.setInt("Cash", 20)); // not known to fail yet
  EXPECT_FALSE(store.commit());
  EXPECT_EQ(log.count("saving failed"), 1);
  EXPECT_FALSE(store.saving());
  // The return value reflects the last known outcome, so it is false from the failed commit on,
  // yet the value is kept for the next attempt.
  EXPECT_FALSE(store.setInt("Score", 5)) << "writes after a failed commit report that they are not saved";
  EXPECT_EQ(store.getInt("Cash"), 20);
  EXPECT_FALSE(store.commit());
  EXPECT_EQ(log.count("saving failed"), 1) << "one line per failure, not one per frame";
  // The two are Cash and Score; the first Cash value of 10 was already committed.
  EXPECT_EQ(store.pendingChanges(), 2u);

  // Ending the transaction releases the lock and also stores the Other row, which the store's next
  // commit must leave alone.
  ASSERT_EQ(other.exec("COMMIT"), "");
  EXPECT_TRUE(store.commit());
  EXPECT_TRUE(log.contains("saving works again"));
  EXPECT_TRUE(store.saving());
  EXPECT_TRUE(store.setInt("Score", 6));
  EXPECT_TRUE(store.commit());

  PreferenceStore reopened(file);
  EXPECT_EQ(reopened.getInt("Cash"), 20);
  EXPECT_EQ(reopened.getInt("Score"), 6);
  EXPECT_EQ(reopened.getInt("Other"), 1);
}

// Calls `frameEnd` until `done` holds, for at most a few seconds; whether it came to hold.
bool frameEndsUntil(const std::function<void()>& frameEnd, const std::function<bool()>& done) {
  // The condition is tested before each round and once more at the end, so a success in the last
  // round counts. With 2000 rounds of 2 ms the wait is at least 4 seconds before it gives up.
  for (int i = 0; i < 2000 && !done(); ++i) {
    frameEnd();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

// The same failure as above, met by end-of-frame hand-offs that never wait: the writer thread's
// error reaches the log once, the writes stay kept and are saved once the lock goes.
TEST(StoreFailure, AFailureOfTheWriterThreadIsReportedOnceAndRetriedEveryFrame) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  PreferenceStore store(file);
  ASSERT_TRUE(store.setInt("Cash", 10));
  ASSERT_TRUE(store.commit());

  SqliteProbe other(file);
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('Other', 0, 1)"), "");

  engine::LogCapture log;
  store.setInt("Cash", 20);
  const auto frameEnd = [&] { store.commitInBackground(); };
  // A background hand-off returns no result, so the failure shows only through saving(), some
  // frames later.
  ASSERT_TRUE(frameEndsUntil(frameEnd, [&] { return !store.saving(); })) << "the failure is never heard";
  EXPECT_EQ(log.count("saving failed"), 1);
  EXPECT_FALSE(store.setInt("Score", 5));
  EXPECT_EQ(store.getInt("Cash"), 20) << "reads are served while the writer fails";
  for (int i = 0; i < 5; ++i) frameEnd();
  EXPECT_EQ(log.count("saving failed"), 1) << "one line per failure, not one per frame";
  EXPECT_GE(store.pendingChanges(), 1u);

  ASSERT_EQ(other.exec("COMMIT"), "");
  // Both conditions are needed: saving() says that commits work again, while an empty pending
  // count says that the kept writes have gone out.
  ASSERT_TRUE(frameEndsUntil(frameEnd, [&] { return store.saving() && store.pendingChanges() == 0; }))
      << "the kept writes are never saved";
  EXPECT_TRUE(log.contains("saving works again"));
  EXPECT_EQ(SqliteProbe(file).intValue("Cash"), 20);
  EXPECT_EQ(SqliteProbe(file).intValue("Score"), 5);
  EXPECT_EQ(SqliteProbe(file).intValue("Other"), 1);
}

// Saves two values with full access and then takes write permission on the folder from everyone
// but its owner. The inner block closes the store first, so no connection is open when the
// permissions change. The folder member must be declared before the file, whose initialiser uses
// it.
class ReadOnlyStore : public ::testing::Test {
protected:
  void SetUp() override {
    {
      PreferenceStore store(file);
      store.setInt("Cash", 300);
      store.setString("InfiniteDriveLocation", "City");
      ASSERT_TRUE(store.commit());
    }
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  }
  TempFolder folder;
  fs::path file = folder / "preferences.db";
};

TEST_F(ReadOnlyStore, AReadOnlyFileIsReadAndItsWritesReportFalse) {
  // The folder stays writable for the user: only the file is read-only.
  fs::permissions(folder.path(), fs::perms::all);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // File permissions do not bind root, so the checks run without privileges. They return a count
  // of failures, where zero means that all of them held, in place of using assertions.
  expectUnprivileged([&] {
    engine::Log::setPrinting(false);
    engine::LogCapture log;
    PreferenceStore store(file);
    int failures = check(store.getInt("Cash") == 300, "the saved cash is read");
    failures += check(!store.setInt("Cash", 1), "a write reports false");
    failures += check(store.getInt("Cash") == 1, "the run goes on with the written value");
    failures += check(!store.commit(), "the commit reports false");
    failures += check(log.contains("read-only"), "an error line says the store is read-only");
    return failures;
  });
  // The 1 written above existed only in that store's memory, so a new store still finds 300.
  EXPECT_EQ(PreferenceStore(file).getInt("Cash"), 300) << "the file is untouched";
}

TEST_F(ReadOnlyStore, AReadOnlyFolderKeepsTheSavedValuesReadable) {
  // Here the fixture's permissions stay as they are: others may enter and list the folder but not
  // create files in it, and SQLite needs to create its journal beside the database.
  expectUnprivileged([&] {
    engine::Log::setPrinting(false);
    engine::LogCapture log;
    PreferenceStore store(file);
    int failures = check(store.getInt("Cash") == 300, "the saved cash is read");
    failures += check(store.getString("InfiniteDriveLocation") == "City", "the saved location is read");
    failures += check(!store.setInt("Cash", 1), "a write reports false");
    failures += check(!store.commit(), "the commit reports false");
    return failures;
  });
  EXPECT_EQ(PreferenceStore(file).getInt("Cash"), 300) << "the file is untouched";
}

} // namespace
