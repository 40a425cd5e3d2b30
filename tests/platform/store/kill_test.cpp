// A kill loses at most the writes of the frame it interrupts.

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/store/sqlite_probe.h"
#include "platform/store/temp_folder.h"

namespace {

using platform::GamePreferences;
using platform::PreferenceStore;
using store_testing::SqliteProbe;
using store_testing::TempFolder;

// Runs `body` in a child process with its own engine and store; the body ends by killing the
// child. Returns whether it died of SIGKILL.
bool runAndKill(const std::filesystem::path& file, const std::function<void(engine::Engine&, PreferenceStore&)>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    engine::Log::setPrinting(false);
    engine::Engine engine;
    body(engine, GamePreferences::open(engine, file));
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(StoreKill, AKillBeforeTheFrameEndsLosesOnlyThatFramesWrites) {
  TempFolder folder;
  const auto file = folder / "preferences.db";
  ASSERT_TRUE(runAndKill(file, [](engine::Engine& engine, PreferenceStore& store) {
    store.setInt("Cash", 100);
    store.setString("InfiniteDriveLocation", "Snow");
    engine.runFrame();
    store.setInt("Level_1_Unlocked", 1);
    engine.runFrame();
    store.flush(); // the writer has committed both frames
    // The frame the kill interrupts.
    store.setInt("Cash", 250);
    store.setInt("Score", 3);
  }));

  SqliteProbe probe(file);
  EXPECT_EQ(probe.integrityCheck(), "ok");
  PreferenceStore store(file);
  EXPECT_EQ(store.getInt("Cash"), 100);
  EXPECT_EQ(store.getString("InfiniteDriveLocation"), "Snow");
  EXPECT_EQ(store.getInt("Level_1_Unlocked"), 1);
  EXPECT_FALSE(store.hasKey("Score"));
}

TEST(StoreKill, AKillBeforeAnyFrameEndsLeavesAFreshInstallUntouched) {
  TempFolder folder;
  const auto file = folder / "preferences.db";
  ASSERT_TRUE(runAndKill(file, [](engine::Engine&, PreferenceStore& store) { store.setInt("FirstTime", 1); }));
  engine::LogCapture log;
  PreferenceStore store(file);
  EXPECT_FALSE(store.hasKey("FirstTime"));
  EXPECT_TRUE(store.saving());
  EXPECT_EQ(log.count("Preference store"), 0) << "the file left behind is a sound, empty store";
}

} // namespace
