#pragma once
// Appends lines to a file on a thread of its own. When the file would grow past its limit it
// moves aside (name.1.ext, the older ones shifted up to the number kept) and a new one starts.
// A write that fails keeps its lines for the next try; the owner reads the failure from
// status(). Every member is called from the owner's thread.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace platform::analytics {

class EventLogWriter {
public:
  EventLogWriter(std::filesystem::path file, std::size_t rotateBytes, int keepRotated);
  // Writes out everything appended, then stops the thread.
  ~EventLogWriter();
  EventLogWriter(const EventLogWriter&) = delete;
  EventLogWriter& operator=(const EventLogWriter&) = delete;

  // Queues one line (without its newline) and returns at once.
  void append(std::string line);
  // Waits until every line appended so far has been tried.
  void flush();

  struct Status {
    bool failing = false;
    std::string error;
    std::size_t unwritten = 0;
  };
  Status status() const;

  // The name a rotated file takes: events.jsonl, 2 -> events.2.jsonl.
  static std::filesystem::path rotatedName(const std::filesystem::path& file, int number);

private:
  void run();
  bool writeBatch(std::deque<std::string>& lines, std::string& error);
  void rotate();

  const std::filesystem::path file_;
  const std::size_t rotateBytes_;
  const int keepRotated_;
  std::ofstream out_;    // the thread's alone
  std::size_t size_ = 0; // of the current file
  mutable std::mutex mutex_;
  std::condition_variable wake_, tried_;
  std::deque<std::string> queued_;
  std::uint64_t appended_ = 0, triedUpTo_ = 0;
  bool stopping_ = false;
  Status status_;
  std::thread thread_;
};

} // namespace platform::analytics
