// Values of the preference store: types, defaults, keys, and what reaches the file when.

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <variant>

#include "platform/engine/log.h"
#include "platform/preference_store.h"
#include "platform/store/sqlite_probe.h"
#include "platform/store/temp_folder.h"

namespace {

using platform::PreferenceStore;
using store_testing::SqliteProbe;
using store_testing::TempFolder;

// The member order matters: members are initialised in the order they are declared, and the path
// in `file` is built from `folder`, so `folder` must come first.
class StoreValues : public ::testing::Test {
protected:
  TempFolder folder;
  std::filesystem::path file = folder / "preferences.db";
  engine::LogCapture log;
};

using Value = std::variant<int, float, std::string>;

// Exactly one of the three get_if calls yields a pointer, so exactly one setter runs and the key
// takes the variant's own type. Each setter is expected to return true, which holds only for a
// store that can save: a memory-only store returns false even though it keeps the value.
void write(PreferenceStore& store, const std::string& key, const Value& v) {
  if (auto* i = std::get_if<int>(&v)) {
    EXPECT_TRUE(store.setInt(key, *i));
  }
  if (auto* f = std::get_if<float>(&v)) {
    EXPECT_TRUE(store.setFloat(key, *f));
  }
  if (auto* s = std::get_if<std::string>(&v)) {
    EXPECT_TRUE(store.setString(key, *s));
  }
}

// Reads the key as the value's own type, with a default that differs from the value.
void expectHolds(const PreferenceStore& store, const std::string& key, const Value& v) {
  SCOPED_TRACE(key);
  EXPECT_TRUE(store.hasKey(key));
  if (auto* i = std::get_if<int>(&v)) {
    // The default must differ from the stored value, or a store that lost the key would still
    // pass. A stored 1500 is read with default 7; a stored 7 would be read with 8.
    EXPECT_EQ(store.getInt(key, *i == 7 ? 8 : 7), *i);
  }
  if (auto* f = std::get_if<float>(&v)) {
    const float got = store.getFloat(key, 7.5f);
    // NaN is unequal to itself, so an equality check would fail even on a correct read.
    if (std::isnan(*f)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      EXPECT_EQ(got, *f);
      // -0.0f == 0.0f is true, so the "NegativeZero" case could lose its sign unnoticed without
      // this separate check.
      EXPECT_EQ(std::signbit(got), std::signbit(*f));
    }
  }
  if (auto* s = std::get_if<std::string>(&v)) {
    EXPECT_EQ(store.getString(key, "default"), *s);
  }
}

// Edge cases shared by the write pass and both read passes. The strings with an embedded nul are
// given an explicit length, because std::string built from a plain literal stops at the first nul:
// "before", the nul and "after" make 6 + 1 + 5 = 12 bytes, and the key with a nul is 12 bytes as
// well. The empty string appears both as a value and as a key.
const std::vector<std::pair<std::string, Value>>& valueCases() {
  static const std::vector<std::pair<std::string, Value>> cases = {
      {"Cash", 1500},
      {"Negative", -250},
      {"IntMax", std::numeric_limits<int>::max()},
      {"IntMin", std::numeric_limits<int>::min()},
      {"Zero", 0},
      {"MaxSpeed_3", 87.25f},
      {"Tenth", 0.1f},
      {"NegativeZero", -0.0f},
      {"Infinite", std::numeric_limits<float>::infinity()},
      {"NotANumber", std::numeric_limits<float>::quiet_NaN()},
      {"Tiny", std::numeric_limits<float>::denorm_min()},
      {"InfiniteDriveLocation", std::string("Forest")},
      {"Empty", std::string()},
      {"Unicode", std::string("Ondrel Haulage Team \xc3\xa9\xe2\x82\xac")},
      {"EmbeddedNul", std::string("before\0after", 12)},
      {"Long", std::string(100000, 'x')},
      {std::string("key\0with nul", 12), 5},
      {"", 9},
  };
  return cases;
}

TEST_F(StoreValues, AbsentKeysReadTheReadersDefaults) {
  PreferenceStore store(file);
  EXPECT_FALSE(store.hasKey("SelectedLevel"));
  EXPECT_EQ(store.getInt("SelectedLevel"), 0);
  EXPECT_EQ(store.getInt("Controls_Type", 1), 1);
  EXPECT_EQ(store.getFloat("PriceMultiple"), 0.0f);
  EXPECT_EQ(store.getFloat("SoundVolume", 0.5f), 0.5f);
  EXPECT_EQ(store.getString("AdLocation"), "");
  EXPECT_EQ(store.getString("InfiniteDriveLocation", "Desert"), "Desert");
  // Reading never creates a key.
  EXPECT_FALSE(store.hasKey("SelectedLevel"));
  // A default handed to a getter must not be recorded as a write, or a mere read would leave
  // something to commit.
  EXPECT_EQ(store.pendingChanges(), 0u);
}

TEST_F(StoreValues, EveryValueIsReadBackAtOnceAndAfterAReopen) {
  {
    PreferenceStore store(file);
    // All the keys are written before the first one is read, so two keys that wrongly shared an
    // entry, for example by being cut at a nul, would show up as a wrong value.
    for (const auto& [key, v] : valueCases()) write(store, key, v);
    // Seen before any commit.
    for (const auto& [key, v] : valueCases()) expectHolds(store, key, v);
    EXPECT_TRUE(store.commit());
  }
  // The first store has been destroyed by now, so these values can only come from the file.
  PreferenceStore reopened(file);
  for (const auto& [key, v] : valueCases()) expectHolds(reopened, key, v);
  EXPECT_EQ(log.count("Preference store"), 0) << "no error on the normal path";
}

TEST_F(StoreValues, AKeyHoldsOneTypeAndOtherTypesReadTheirDefault) {
  {
    PreferenceStore store(file);
    store.setInt("Sound", 1);
    // There is no conversion between number types: the stored int 1 reads as the default 2.5f, not
    // as 1.0f.
    EXPECT_EQ(store.getFloat("Sound", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("Sound", "none"), "none");

    // Writing another type replaces the value and its type.
    store.setString("Sound", "on");
    EXPECT_EQ(store.getInt("Sound", 42), 42);
    EXPECT_EQ(store.getString("Sound"), "on");
    store.setFloat("Level", 1.0f);
    EXPECT_EQ(store.getInt("Level", -3), -3);
    store.commit();
  }
  PreferenceStore reopened(file);
  // The type has to be saved along with the value. Had the file kept only the value, a reopened
  // store could no longer refuse the wrong getter.
  EXPECT_EQ(reopened.getInt("Sound", 42), 42);
  EXPECT_EQ(reopened.getString("Sound"), "on");
  EXPECT_EQ(reopened.getFloat("Level"), 1.0f);
  EXPECT_EQ(reopened.getInt("Level", -3), -3);
}

TEST_F(StoreValues, KeysAreCaseSensitiveAndExact) {
  {
    PreferenceStore store(file);
    // Each spelling gets its own number, so keys merged by folding case or trimming spaces would
    // return a neighbour's value.
    store.setInt("Cash", 1);
    store.setInt("cash", 2);
    store.setInt("CASH", 3);
    store.setInt("Vehicle 3", 4);
    store.setInt("Vehicle3", 5);
    store.setInt("Cash ", 6);
    store.commit();
  }
  PreferenceStore reopened(file);
  EXPECT_EQ(reopened.getInt("Cash"), 1);
  EXPECT_EQ(reopened.getInt("cash"), 2);
  EXPECT_EQ(reopened.getInt("CASH"), 3);
  EXPECT_EQ(reopened.getInt("Vehicle 3"), 4);
  EXPECT_EQ(reopened.getInt("Vehicle3"), 5);
  EXPECT_EQ(reopened.getInt("Cash "), 6);
  EXPECT_FALSE(reopened.hasKey("cAsh"));
}

TEST_F(StoreValues, KeysAndValuesThatLookLikeSqlAreOnlyData) {
  const std::vector<std::string> hostile = {
      "x'); DROP TABLE prefs; --", "\"; DELETE FROM prefs; --", "' OR '1'='1", "?1", "%_*", "key\nwith\nlines"};
  {
    PreferenceStore store(file);
    store.setInt("Cash", 10);
    for (const std::string& key : hostile) store.setString(key, key);
    ASSERT_TRUE(store.commit());
  }
  PreferenceStore reopened(file);
  EXPECT_EQ(reopened.getInt("Cash"), 10);
  for (const std::string& key : hostile) EXPECT_EQ(reopened.getString(key), key);
  SqliteProbe probe(file);
  // The extra row is "Cash": six hostile keys plus one make 7. A lower count would mean a key was
  // run as SQL or merged with another.
  EXPECT_EQ(probe.rowCount(), static_cast<long long>(hostile.size()) + 1);
}

TEST_F(StoreValues, WritesReachTheFileOnlyAtCommitAndInOneTransaction) {
  PreferenceStore store(file);
  // The probe reads the file apart from the store, so it sees only what was really written, not
  // what the store holds in memory.
  SqliteProbe probe(file);
  store.setInt("Cash", 100);
  store.setInt("Score", 5);
  store.setInt("Cash", 200); // the same key again is one change
  EXPECT_EQ(store.pendingChanges(), 2u);
  EXPECT_EQ(probe.intValue("Cash"), std::nullopt);

  EXPECT_TRUE(store.commit());
  EXPECT_EQ(store.pendingChanges(), 0u);
  EXPECT_EQ(probe.intValue("Cash"), 200);
  EXPECT_EQ(probe.intValue("Score"), 5);

  // Writing the value a key already holds leaves nothing to commit.
  store.setInt("Cash", 200);
  // The new value is compared with the one already held: 200 over a committed 200 is no change,
  // while 201 counts as one.
  EXPECT_EQ(store.pendingChanges(), 0u);
  store.setInt("Cash", 201);
  EXPECT_EQ(store.pendingChanges(), 1u);
}

TEST_F(StoreValues, TheFileUsesTheWalJournal) {
  PreferenceStore store(file);
  store.setInt("Cash", 1);
  store.commit();
  // WAL mode is recorded in the database file itself, so a separate reader sees it too.
  SqliteProbe probe(file);
  EXPECT_EQ(probe.journalMode(), "wal");
}

TEST_F(StoreValues, AMemoryOnlyStoreKeepsValuesButReportsThemUnsaved) {
  PreferenceStore store;
  // False here means "not saved", not "rejected": the next line reads the value back.
  EXPECT_FALSE(store.setInt("Cash", 5));
  EXPECT_EQ(store.getInt("Cash"), 5);
  EXPECT_FALSE(store.saving());
  EXPECT_FALSE(store.commit());
  EXPECT_TRUE(store.file().empty());
}

TEST_F(StoreValues, TheInstanceIsTheInstalledStoreUntilItGoes) {
  {
    PreferenceStore store(file);
    PreferenceStore::install(&store);
    EXPECT_EQ(&PreferenceStore::instance(), &store);
    EXPECT_TRUE(PreferenceStore::instance().setInt("Cash", 3));
  }
  // The destroyed store uninstalled itself; the fallback keeps values in memory only.
  PreferenceStore& fallback = PreferenceStore::instance();
  EXPECT_FALSE(fallback.setInt("Cash", 4));
  // Nobody called commit() for the 3, so the store's destruction must have written it. Reading 3
  // rather than 4 also shows that the fallback's write stayed out of the file.
  EXPECT_EQ(PreferenceStore(file).getInt("Cash"), 3);
}

} // namespace
