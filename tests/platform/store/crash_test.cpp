// A writer process is killed with SIGKILL at random moments, over and over. After every kill the
// file must pass SQLite's integrity check and hold every value committed before the kill, and
// each frame's writes must be there completely or not at all, also when the kill finds the writer
// thread with frames still to commit.

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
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

constexpr int kCounters = 20;
constexpr int kKills = 250;

std::string counterKey(int i) { return "Counter_" + std::to_string(i); }

// Every frame sets all counters (and a string and a float copy) to the next number, then reports
// the number through the pipe once the frame's commit has reached the file.
[[noreturn]] void runWriter(const std::filesystem::path& file, int reportFd) {
  engine::Log::setPrinting(false);
  engine::Engine engine;
  PreferenceStore& store = GamePreferences::open(engine, file);
  int counter = store.getInt(counterKey(0));
  for (;;) {
    ++counter;
    for (int i = 0; i < kCounters; ++i) store.setInt(counterKey(i), counter);
    store.setString("CounterText", std::to_string(counter));
    store.setFloat("CounterFloat", static_cast<float>(counter));
    engine.runFrame();
    store.flush();
    if (store.pendingChanges() == 0 && write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(3);
  }
}

// As runWriter, without waiting for the writer thread: the kill lands while it is busy with
// earlier frames. Each frame reports the counter handed off and the one known to be on disk.
[[noreturn]] void runBusyWriter(const std::filesystem::path& file, int reportFd) {
  engine::Log::setPrinting(false);
  engine::Engine engine;
  PreferenceStore& store = GamePreferences::open(engine, file);
  int counter = store.getInt(counterKey(0));
  int onDisk = counter;
  for (;;) {
    ++counter;
    for (int i = 0; i < kCounters; ++i) store.setInt(counterKey(i), counter);
    store.setString("CounterText", std::to_string(counter));
    store.setFloat("CounterFloat", static_cast<float>(counter));
    engine.runFrame();
    if (store.pendingChanges() == 0) onDisk = counter;
    const int report[2] = {counter, onDisk};
    if (write(reportFd, report, sizeof report) != sizeof report) _exit(3);
  }
}

// The last counter the writer reported before it died (or `fallback` when it reported none).
int lastReported(int readFd, int fallback) {
  int value = 0, last = fallback;
  while (read(readFd, &value, sizeof value) == sizeof value) last = value;
  return last;
}

// Opens the store a killed writer left: the file passes its integrity check and every counter
// holds one frame's value, which goes to `found`.
void expectOneWholeFrame(const std::filesystem::path& file, int& found) {
  {
    SqliteProbe probe(file);
    if (probe.opened()) {
      ASSERT_EQ(probe.integrityCheck(), "ok");
    }
  }
  engine::LogCapture log;
  PreferenceStore store(file);
  ASSERT_EQ(log.count("Preference store"), 0) << log.lines().front().text;
  found = store.getInt(counterKey(0));
  for (int i = 1; i < kCounters; ++i) ASSERT_EQ(store.getInt(counterKey(i)), found) << counterKey(i);
  if (found > 0) {
    ASSERT_EQ(store.getString("CounterText"), std::to_string(found));
    ASSERT_EQ(store.getFloat("CounterFloat"), static_cast<float>(found));
  }
}

TEST(StoreCrash, RandomKillsNeverCorruptTheStoreOrLoseACommittedFrame) {
  TempFolder folder;
  const auto file = folder / "preferences.db";
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> killAfterMicros(0, 40000);
  int committed = 0; // every counter value up to this one was reported as committed
  int reportedKills = 0;

  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      runWriter(file, fds[1]);
    }
    close(fds[1]);
    // Three kills in four wait for the writer's first report, so a loaded machine that is slow
    // to start the child still has its kills land mid-run; the fourth may land at any moment.
    int firstReported = committed;
    if (kill % 4 != 0) {
      int first = 0;
      if (read(fds[0], &first, sizeof first) == sizeof first) firstReported = first;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
    const int reported = lastReported(fds[0], firstReported);
    close(fds[0]);
    if (reported > committed) ++reportedKills;

    int found = 0;
    expectOneWholeFrame(file, found);
    if (::testing::Test::HasFatalFailure()) return;
    // A commit may have landed just before the kill, before its report went out.
    ASSERT_GE(found, reported);
    ASSERT_LE(found, reported + 1);
    committed = found;
  }
  // The kills must have hit a writer that was really writing, not only starting up.
  EXPECT_GT(reportedKills, kKills / 2);
  EXPECT_GT(committed, kKills);
}

TEST(StoreCrash, KillsWhileTheWriterThreadIsBusyLeaveWholeFrames) {
  TempFolder folder;
  const auto file = folder / "preferences.db";
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> killAfterMicros(0, 40000);
  int committed = 0;
  int killsBehindTheWriter = 0; // kills that found frames handed off but not yet on disk

  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      runBusyWriter(file, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
    int report[2] = {committed, committed}, handedOff = committed, onDisk = committed;
    while (read(fds[0], report, sizeof report) == sizeof report) {
      handedOff = report[0];
      onDisk = report[1];
    }
    close(fds[0]);

    int found = 0;
    expectOneWholeFrame(file, found);
    if (::testing::Test::HasFatalFailure()) return;
    // Nothing known to be on disk is lost; nothing beyond the next frame to hand off is there.
    ASSERT_GE(found, onDisk);
    ASSERT_LE(found, handedOff + 1);
    if (handedOff > onDisk) ++killsBehindTheWriter;
    committed = found;
  }
  EXPECT_GT(killsBehindTheWriter, kKills / 4) << "the kills must hit a writer with frames still to commit";
  EXPECT_GT(committed, kKills);
}

} // namespace
