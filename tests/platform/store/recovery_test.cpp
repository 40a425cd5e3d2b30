// A store file that cannot be read is moved aside, named in an error line, and the game goes on
// with a fresh store that saves again.

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

#include "platform/engine/log.h"
#include "platform/preference_store.h"
#include "platform/store/sqlite_probe.h"
#include "platform/store/temp_folder.h"

namespace {

using platform::PreferenceStore;
using store_testing::SqliteProbe;
using store_testing::TempFolder;
namespace fs = std::filesystem;

// A file that cannot be opened also reads as "", so a comparison with non-empty bytes fails when
// the file is missing.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stream closes on return, so the bytes are in the file before a store opens it.
void writeAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A real store file with a few thousand rows (many pages), closed cleanly.
std::string healthyStoreBytes(const fs::path& scratch) {
  {
    PreferenceStore store(scratch);
    // The values alone take 3000 * 40 = 120000 bytes, so the file reaches far past offset 4096,
    // where the DamagedPages case starts writing.
    for (int i = 0; i < 3000; ++i) store.setString("Key" + std::to_string(i), std::string(40, 'v'));
    store.commit();
  }
  return readAll(scratch);
}

// `make` leaves the broken file at `file`. Cases that need a real store first build it at
// `scratch`, so no store has opened `file` before the one under test.
struct BrokenFile {
  const char* name;
  std::function<void(const fs::path& file, const fs::path& scratch)> make;
};

void PrintTo(const BrokenFile& broken, std::ostream* os) { *os << broken.name; }

class StoreRecovery : public ::testing::TestWithParam<BrokenFile> {
protected:
  TempFolder folder;
  fs::path file = folder / "preferences.db";
  fs::path scratch = folder / "scratch.db";
};

TEST_P(StoreRecovery, MovesTheFileAsideAndStartsFreshWithDefaults) {
  GetParam().make(file, scratch);
  // Asked before the store opens, because afterwards the path holds the fresh store. A folder has
  // no bytes to compare.
  const bool wasFolder = fs::is_directory(file);
  const std::string original = wasFolder ? "" : readAll(file);

  // Capture starts after `make`, which may run a store of its own, so the single line expected
  // below comes from the store under test.
  engine::LogCapture log;
  {
    PreferenceStore store(file);
    // The suffix follows the whole name: preferences.db becomes preferences.db.broken-1.
    const fs::path aside = fs::path(file.string() + ".broken-1");
    ASSERT_EQ(log.lines().size(), 1u);
    const engine::LogLine& line = log.lines().front();
    EXPECT_EQ(line.level, engine::LogLevel::Error);
    EXPECT_NE(line.text.find("Preference store " + store_testing::quoted(file) + " is unreadable ("), std::string::npos)
        << line.text;
    EXPECT_NE(line.text.find("moved it to " + store_testing::quoted(aside) + " and started a fresh store"),
              std::string::npos)
        << line.text;
    ASSERT_TRUE(fs::exists(aside));
    if (!wasFolder) {
      EXPECT_EQ(readAll(aside), original) << "the broken file is kept as it was";
    }

    EXPECT_TRUE(store.saving());
    EXPECT_FALSE(store.hasKey("Cash"));
    // Key1 is a row of the healthy store behind the DamagedPages and Truncated cases, so finding
    // it would mean old rows had leaked into the fresh store.
    EXPECT_FALSE(store.hasKey("Key1"));
    EXPECT_EQ(store.getInt("Cash"), 0);
    EXPECT_TRUE(store.setInt("Cash", 75));
    EXPECT_TRUE(store.commit());
  }
  // The first store is gone by now, so 75 can only come from the file, not from values held in
  // memory.
  EXPECT_EQ(PreferenceStore(file).getInt("Cash"), 75);
  SqliteProbe probe(file);
  EXPECT_EQ(probe.integrityCheck(), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, StoreRecovery,
    ::testing::Values(
        BrokenFile{"TextFile", [](const fs::path& f, const fs::path&) { writeAll(f, "Cash=100\nScore=5\n"); }},
        BrokenFile{"DamagedPages",
                   [](const fs::path& f, const fs::path& scratch) {
                     // Every seventh byte from 4096 on is replaced by the low byte of i * 31:
                     // offset 4096 gets 0, offset 4103 gets 217.
                     std::string bytes = healthyStoreBytes(scratch);
                     // Keep the header, scribble over the pages behind it.
                     for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
                     writeAll(f, bytes);
                   }},
        BrokenFile{"Truncated",
                   [](const fs::path& f, const fs::path& scratch) {
                     const std::string bytes = healthyStoreBytes(scratch);
                     // The front half stays intact, so the file still begins like a database but
                     // lacks its later pages.
                     writeAll(f, bytes.substr(0, bytes.size() / 2));
                   }},
        BrokenFile{"ForeignTable",
                   [](const fs::path& f, const fs::path&) {
                     // This is a sound SQLite file whose prefs table lacks the store's key, kind
                     // and value columns. The probe closes when the lambda returns, before the
                     // store opens the file.
                     SqliteProbe other(f, true);
                     ASSERT_EQ(other.exec("CREATE TABLE prefs (name TEXT, data BLOB)"), "");
                   }},
        BrokenFile{"FolderInTheWay", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return info.param.name; });

TEST(StoreRecoveryCompanions, TheJournalOfTheBrokenFileGoesAsideWithIt) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  writeAll(file, "not a database");
  // SQLite looks for a write-ahead log under the database name plus "-wal", so one left here would
  // sit beside the fresh store.
  writeAll(file.string() + "-wal", "stale journal");
  engine::LogCapture log;
  PreferenceStore store(file);
  EXPECT_EQ(readAll(file.string() + ".broken-1-wal"), "stale journal");
  EXPECT_TRUE(store.setInt("Cash", 1));
  EXPECT_TRUE(store.commit());
}

TEST(StoreRecoveryCompanions, ASecondBrokenFileDoesNotOverwriteTheFirst) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  engine::LogCapture log;
  writeAll(file, "first");
  { PreferenceStore store(file); }
  // Clears the fresh database the first store left at this path, while preferences.db.broken-1
  // stays and keeps its number taken.
  fs::remove(file);
  writeAll(file, "second");
  { PreferenceStore store(file); }
  EXPECT_EQ(readAll(file.string() + ".broken-1"), "first");
  EXPECT_EQ(readAll(file.string() + ".broken-2"), "second");
}

} // namespace
