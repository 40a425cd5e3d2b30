// Two copies of the game on one data folder: the first to open the store writes it; the second
// starts from the progress saved there, keeps its own changes in memory and says so once, so it
// can neither overwrite nor damage what the first saves. A copy that ends, even by a kill, lets
// the next one save again.

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine/log.h"
#include "platform/preference_store.h"
#include "platform/store/sqlite_probe.h"
#include "platform/store/temp_folder.h"

namespace {

using platform::PreferenceStore;
using store_testing::SqliteProbe;
using store_testing::TempFolder;
namespace fs = std::filesystem;

// The first copy of the game, in a process of its own: it saves Cash = 300 and then, for each
// byte it is sent, unlocks one more level and saves that, answering 'y' once it is saved. It
// closes its store and exits when its command pipe closes.
class FirstCopy {
public:
  explicit FirstCopy(const fs::path& file) {
    int commands[2], answers[2];
    if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) std::abort();
    pid_ = fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      close(commands[1]);
      close(answers[0]);
      run(file, commands[0], answers[1]);
    }
    close(commands[0]);
    close(answers[1]);
    commands_ = commands[1];
    answers_ = answers[0];
  }
  ~FirstCopy() {
    if (pid_ > 0) quit();
  }

  // The answer to the last command, or to the start.
  char answer() {
    char c = 0;
    return read(answers_, &c, 1) == 1 ? c : 0;
  }
  char unlockLevel() { return write(commands_, "u", 1) == 1 ? answer() : 0; }
  // Lets it close its store and exit; its exit status.
  int quit() {
    close(commands_);
    close(answers_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    quit();
  }

private:
  [[noreturn]] static void run(const fs::path& file, int commands, int answers) {
    engine::Log::setPrinting(false);
    int level = 0;
    {
      PreferenceStore store(file);
      store.setInt("Cash", 300);
      char ok = store.commit() ? 'y' : 'n';
      if (write(answers, &ok, 1) != 1) _exit(3);
      char c;
      while (read(commands, &c, 1) == 1) {
        store.setInt("Level_" + std::to_string(++level) + "_Unlocked", 1);
        ok = store.commit() ? 'y' : 'n';
        if (write(answers, &ok, 1) != 1) _exit(3);
      }
    }
    _exit(0);
  }

  pid_t pid_ = -1;
  int commands_ = -1, answers_ = -1;
};

// The second copy's one line, and what it can and cannot do.
void expectASecondCopy(PreferenceStore& second, const engine::LogCapture& log, const fs::path& file) {
  ASSERT_EQ(log.lines().size(), 1u);
  const engine::LogLine& line = log.lines().front();
  EXPECT_EQ(line.level, engine::LogLevel::Warning);
  EXPECT_TRUE(line.text.starts_with("progress will not be saved: ")) << line.text;
  EXPECT_NE(line.text.find(store_testing::quoted(file) + " is in use by another copy of the game"), std::string::npos)
      << line.text;
  EXPECT_EQ(second.getInt("Cash"), 300) << "the second copy starts from the saved progress";
  EXPECT_FALSE(second.saving());
  EXPECT_FALSE(second.setInt("Cash", 5));
  EXPECT_EQ(second.getInt("Cash"), 5) << "its own changes live in memory";
  EXPECT_FALSE(second.commitInBackground());
  EXPECT_FALSE(second.commit());
  EXPECT_EQ(log.lines().size(), 1u) << "said once";
}

class TwoCopies : public ::testing::Test {
protected:
  TempFolder folder;
  fs::path file = folder / "preferences.db";
};

TEST_F(TwoCopies, TheSecondCopyNeverWritesTheFirstsFile) {
  FirstCopy first(file);
  ASSERT_EQ(first.answer(), 'y');
  {
    engine::LogCapture log;
    PreferenceStore second(file);
    expectASecondCopy(second, log, file);
    // The first goes on saving while the second runs.
    EXPECT_EQ(first.unlockLevel(), 'y');
  }
  EXPECT_EQ(first.unlockLevel(), 'y');
  EXPECT_EQ(first.quit(), 0);

  SqliteProbe probe(file);
  EXPECT_EQ(probe.integrityCheck(), "ok");
  EXPECT_EQ(probe.intValue("Cash"), 300) << "the second copy's change reached the file";
  EXPECT_EQ(probe.intValue("Level_1_Unlocked"), 1);
  EXPECT_EQ(probe.intValue("Level_2_Unlocked"), 1);
  EXPECT_FALSE(fs::exists(file.string() + ".broken-1"));
}

TEST_F(TwoCopies, ACopyKilledWhileItHoldsTheStoreLetsTheNextOneSave) {
  FirstCopy first(file);
  ASSERT_EQ(first.answer(), 'y');
  {
    engine::LogCapture log;
    PreferenceStore second(file);
    expectASecondCopy(second, log, file);
  }
  first.kill();

  engine::LogCapture log;
  PreferenceStore next(file);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  EXPECT_EQ(next.getInt("Cash"), 300) << "the second copy's change reached the file";
  EXPECT_TRUE(next.setInt("Cash", 400));
  EXPECT_TRUE(next.commit());
  EXPECT_EQ(SqliteProbe(file).intValue("Cash"), 400);
}

// A restart inside one process opens the file again before the old store is gone: both are
// the same copy of the game.
TEST_F(TwoCopies, StoresOfOneProcessAreOneCopy) {
  engine::LogCapture log;
  PreferenceStore first(file);
  PreferenceStore again(file);
  EXPECT_TRUE(again.setInt("Cash", 300));
  EXPECT_TRUE(again.commit());
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  EXPECT_EQ(SqliteProbe(file).intValue("Cash"), 300);
}

} // namespace
