// Another program holding the store's write lock never holds up the game: frame ends and scene
// changes return at once, the changes stay readable and kept, the failure is said once, and the
// writer saves every kept value by itself as soon as the lock goes.

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

#include "platform/engine/log.h"
#include "platform/preference_store.h"
#include "platform/store/sqlite_probe.h"
#include "platform/store/temp_folder.h"
#include "support/engine_test.h"

namespace {

using platform::GamePreferences;
using platform::PreferenceStore;
using store_testing::SqliteProbe;
using store_testing::TempFolder;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Far above what a call that does not wait costs on a loaded machine.
constexpr auto kNoWait = 20ms;
// A commit waits for one try on the writer thread (a thread switch and a refused lock), which a
// loaded machine may stretch; still far below the 200 ms a wait for the lock would take.
constexpr auto kOneTry = 100ms;

constexpr int kFrames = 30;
std::string frameKey(int frame) { return "Frame_" + std::to_string(frame); }

// How long `call` takes.
Clock::duration timed(const std::function<void()>& call) {
  const auto start = Clock::now();
  call();
  return Clock::now() - start;
}

// Waits (without touching the store) until `done` holds, for a few seconds at most.
bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return done();
}

// The writer's kept values reached the file: every frame's key and the last cash.
void expectEveryFrameOnDisk(const fs::path& file, int lastCash) {
  ASSERT_TRUE(eventually([&] { return SqliteProbe(file).intValue("Cash") == lastCash; }))
      << "the kept changes never reached the file after the lock went";
  SqliteProbe probe(file);
  for (int frame = 0; frame < kFrames; ++frame) EXPECT_EQ(probe.intValue(frameKey(frame)), frame);
  EXPECT_EQ(probe.intValue("Other"), 1) << "the other program's own write is kept too";
}

// How the other program locks the file.
class LockedStore : public ::testing::TestWithParam<const char*> {
protected:
  void lock() { ASSERT_EQ(other.exec(std::string(GetParam()) + "; INSERT INTO prefs VALUES ('Other', 0, 1)"), ""); }
  void unlock() { ASSERT_EQ(other.exec("COMMIT"), ""); }

  TempFolder folder;
  fs::path file = folder / "preferences.db";
  PreferenceStore store{file};
  SqliteProbe other{file};
};

TEST_P(LockedStore, CommitsNeverWaitAndEveryValueIsSavedOnceTheLockGoes) {
  ASSERT_TRUE(store.setInt("Cash", 10));
  ASSERT_TRUE(store.commit());
  lock();

  engine::LogCapture log;
  Clock::duration slowest{};
  for (int frame = 0; frame < kFrames; ++frame) {
    store.setInt(frameKey(frame), frame);
    store.setInt("Cash", 100 + frame);
    slowest = std::max(slowest, timed([&] { store.commitInBackground(); }));
    std::this_thread::sleep_for(5ms); // the rest of the frame
  }
  EXPECT_LT(slowest, kNoWait) << "a frame end waited";
  // A scene change commits and waits for the disk; a locked file makes it fail at once.
  EXPECT_LT(timed([&] { EXPECT_FALSE(store.commit()); }), kOneTry) << "the commit waited for the lock";
  EXPECT_EQ(log.count("saving failed"), 1) << "said once, not once per frame";
  EXPECT_EQ(store.getInt("Cash"), 100 + kFrames - 1) << "reads see the kept changes";
  EXPECT_EQ(store.getInt(frameKey(3)), 3);
  EXPECT_GT(store.pendingChanges(), 0u);

  unlock();
  // No further frame: the writer tries again by itself.
  expectEveryFrameOnDisk(file, 100 + kFrames - 1);
  EXPECT_TRUE(eventually([&] { return store.commitInBackground() && store.pendingChanges() == 0; }));
  EXPECT_TRUE(log.contains("saving works again"));
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedStore, ::testing::Values("BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(6);
                         });

struct Hooks : engine::Behaviour {
  std::function<void()> onUpdate;
  void update() override {
    if (onUpdate) onUpdate();
  }
};

// The same in the running game: frames and a scene change keep their pace.
class LockedGame : public testing_support::EngineTest {
protected:
  TempFolder folder;
  fs::path file = folder / "preferences.db";
  PreferenceStore& store = GamePreferences::open(eng(), file);
  SqliteProbe other{file};
};

TEST_F(LockedGame, FramesAndSceneChangesKeepTheirPaceWhileAnotherProgramHoldsTheLock) {
  int frame = 0;
  const auto addWriter = [&] {
    engine::GameObject::create("Writer").addComponent<Hooks>().onUpdate = [&] {
      PreferenceStore::instance().setInt(frameKey(frame), frame);
      PreferenceStore::instance().setInt("Cash", 100 + frame);
      if (frame == kFrames / 2) engine::SceneManager::loadScene(1); // waits for the disk, normally
      ++frame;
    };
  };
  engine::SceneManager::registerScene(0, "Menu", [] {});
  engine::SceneManager::registerScene(1, "Gameplay", addWriter);
  engine::SceneManager::loadScene(0);
  frames(1);
  ASSERT_EQ(other.exec("BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('Other', 0, 1)"), "");
  addWriter();

  Clock::duration slowest{}, sceneChange{};
  for (int i = 0; i < 10 * kFrames && frame < kFrames; ++i) {
    Clock::duration& worst = frame == kFrames / 2 ? sceneChange : slowest; // before the frame counts on
    worst = std::max(worst, timed([&] { frames(1); }));
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_EQ(frame, kFrames);
  EXPECT_LT(slowest, kNoWait) << "a frame waited";
  EXPECT_LT(sceneChange, kOneTry) << "the scene change waited for the lock";
  EXPECT_FALSE(store.saving());

  ASSERT_EQ(other.exec("COMMIT"), "");
  expectEveryFrameOnDisk(file, 100 + kFrames - 1);
}

} // namespace

namespace {

// Quitting is the kept changes' last chance: a lock that goes within a moment does not lose them,
// one that stays is reported.
TEST(LockedStoreAtQuit, QuittingSavesOnceALockThatGoesSoonIsGone) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  SqliteProbe other(file, true);
  std::optional<PreferenceStore> store(std::in_place, file);
  store->setInt("Cash", 10);
  ASSERT_TRUE(store->commit());
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), "");
  store->setInt("Cash", 20);

  engine::LogCapture log;
  std::thread release([&] {
    std::this_thread::sleep_for(200ms);
    other.exec("COMMIT");
  });
  store.reset(); // quits while the lock is still held
  release.join();
  EXPECT_FALSE(log.contains("quitting without saving"));
  EXPECT_EQ(SqliteProbe(file).intValue("Cash"), 20);
}

TEST(LockedStoreAtQuit, ALockThatStaysIsReportedWithWhatIsLost) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  SqliteProbe other(file, true);
  engine::LogCapture log;
  {
    PreferenceStore store(file);
    store.setInt("Cash", 10);
    ASSERT_TRUE(store.commit());
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), "");
    store.setInt("Cash", 20);
  }
  EXPECT_TRUE(log.contains("quitting without saving the last 1 changed values (database is locked)"));
  ASSERT_EQ(other.exec("COMMIT"), "");
  EXPECT_EQ(SqliteProbe(file).intValue("Cash"), 10);
}

} // namespace
