#pragma once
// Writes the store's changes to its file on a thread of its own, so that the game's frame never
// waits for a disk sync or for another program's lock on the file. Each hand-off is one frame's
// changes; hand-offs are written in order, and one transaction holds whole hand-offs only, so
// the file always holds a whole number of frames. A failed write keeps its rows; the thread
// tries again by itself, waiting longer after each failure, and takes in what is handed off
// meanwhile.
//
// The writer takes over the opened file: no other thread touches that connection afterwards.
// Every member is called from the owner's thread.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/preference_file.h"

namespace platform::store {

class FileWriter {
public:
  // Waits between tries of a failing write: the first, doubled after each failure up to the last.
  static constexpr std::chrono::milliseconds kFirstRetry{25}, kLastRetry{1000};

  explicit FileWriter(std::unique_ptr<PreferenceFile> file);
  // Tries once more what was handed off or kept, then stops the thread.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Queues `rows` and returns at once.
  void handOff(std::vector<PreferenceFile::Row> rows);
  // Has everything handed off or kept tried now, without the usual wait of a failing write, and
  // waits for that try. The try never waits for another program's lock.
  void wait();

  // What the owner last heard from the thread.
  struct Status {
    bool failing = false;
    std::string error;       // of the last failed write
    std::size_t unsaved = 0; // rows handed off and not yet known to be written
    bool busy = false;       // hand-offs not yet tried
  };
  Status status() const;

private:
  void run();

  std::unique_ptr<PreferenceFile> file_; // the thread's alone once it runs
  mutable std::mutex mutex_;
  std::condition_variable wake_, tried_;
  std::vector<PreferenceFile::Row> queued_;
  std::uint64_t handedOff_ = 0, triedUpTo_ = 0;
  std::size_t keptRows_ = 0; // rows of a failed write, kept for the next try
  bool failing_ = false;
  bool urgent_ = false; // the owner waits: try without the retry wait
  std::string error_;
  bool stopping_ = false;
  std::thread thread_; // last: starts once everything above exists
};

} // namespace platform::store
