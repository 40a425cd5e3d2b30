// The event writer's thread: every line appended reaches the file in order, including those
// still queued when the writer goes; the file moves aside at its size limit and only the newest
// rotated copies stay; a file that cannot be written reports why and keeps its lines.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/event_log_writer.h"

namespace fs = std::filesystem;
using platform::analytics::EventLogWriter;

namespace {

class EventLogWriterTest : public ::testing::Test {
protected:
  EventLogWriterTest() {
    folder = fs::temp_directory_path() /
             ("busgame-events-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~EventLogWriterTest() override { fs::remove_all(folder); }
  static std::vector<std::string> lines(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  fs::path folder;
};

TEST_F(EventLogWriterTest, EveryLineArrivesInOrderEvenWhenTheWriterStopsAtOnce) {
  const fs::path file = folder / "events.jsonl";
  {
    EventLogWriter writer(file, 1 << 20, 2);
    for (int i = 0; i < 2000; ++i) writer.append("{\"n\":" + std::to_string(i) + "}");
  } // a clean quit: no flush asked for
  const auto written = lines(file);
  ASSERT_EQ(written.size(), 2000u);
  for (int i = 0; i < 2000; ++i) EXPECT_EQ(written[static_cast<size_t>(i)], "{\"n\":" + std::to_string(i) + "}");
}

TEST_F(EventLogWriterTest, LinesFromSeveralThreadsAreWholeAndNoneIsLost) {
  const fs::path file = folder / "events.jsonl";
  EventLogWriter writer(file, 1 << 20, 2);
  std::mutex appendLock; // the writer's members are called from one thread at a time
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 250; ++i) {
        std::lock_guard<std::mutex> lock(appendLock);
        writer.append(std::string(40, static_cast<char>('a' + t)));
      }
    });
  for (auto& t : threads) t.join();
  writer.flush();
  const auto written = lines(file);
  ASSERT_EQ(written.size(), 1000u);
  for (const auto& l : written) EXPECT_EQ(l, std::string(40, l.front()));
}

TEST_F(EventLogWriterTest, TheFileMovesAsideAtItsLimitAndOnlyTheNewestCopiesStay) {
  const fs::path file = folder / "events.jsonl";
  const std::string line(99, 'x'); // 100 bytes with its newline
  {
    EventLogWriter writer(file, 1000, 2);
    for (int i = 0; i < 45; ++i) writer.append(line);
  }
  // 10 lines a file: four full files and five lines in the current one; the oldest two dropped.
  EXPECT_EQ(lines(file).size(), 5u);
  EXPECT_EQ(lines(EventLogWriter::rotatedName(file, 1)).size(), 10u);
  EXPECT_EQ(lines(EventLogWriter::rotatedName(file, 2)).size(), 10u);
  EXPECT_FALSE(fs::exists(EventLogWriter::rotatedName(file, 3)));
  EXPECT_LE(fs::file_size(file), 1000u);
}

TEST_F(EventLogWriterTest, AFileThatCannotBeWrittenSaysWhyAndKeepsItsLines) {
  const fs::path file = folder / "events.jsonl";
  fs::create_directories(file); // a folder where the file should be
  EventLogWriter writer(file, 1 << 20, 1);
  writer.append("{\"a\":1}");
  writer.flush();
  const auto status = writer.status();
  EXPECT_TRUE(status.failing);
  EXPECT_NE(status.error.find("events.jsonl"), std::string::npos) << status.error;
  EXPECT_EQ(status.unwritten, 1u);
}

} // namespace
