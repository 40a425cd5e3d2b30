#include "platform/store/file_writer.h"

#include <algorithm>
#include <unordered_map>

namespace platform::store {

namespace {

// A failed write is kept for the next try; the last value of each key is all it needs.
void keepLastOfEachKey(std::vector<PreferenceFile::Row>& rows) {
  std::unordered_map<std::string, std::size_t> at;
  std::vector<PreferenceFile::Row> kept;
  kept.reserve(rows.size());
  for (PreferenceFile::Row& row : rows) {
    auto [it, fresh] = at.try_emplace(row.first, kept.size());
    if (fresh)
      kept.push_back(std::move(row));
    else
      kept[it->second].second = std::move(row.second);
  }
  rows = std::move(kept);
}

} // namespace

FileWriter::FileWriter(std::unique_ptr<PreferenceFile> file) : file_(std::move(file)), thread_([this] { run(); }) {}

FileWriter::~FileWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void FileWriter::handOff(std::vector<PreferenceFile::Row> rows) {
  {
    std::lock_guard lock(mutex_);
    if (queued_.empty())
      queued_ = std::move(rows);
    else
      queued_.insert(queued_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    ++handedOff_;
  }
  wake_.notify_one();
}

void FileWriter::wait() {
  std::unique_lock lock(mutex_);
  // Kept rows of a failed write count as one more hand-off, so that they are tried again.
  if (failing_) ++handedOff_;
  if (triedUpTo_ == handedOff_) return;
  urgent_ = true;
  wake_.notify_one();
  tried_.wait(lock, [this] { return triedUpTo_ == handedOff_; });
}

FileWriter::Status FileWriter::status() const {
  std::lock_guard lock(mutex_);
  return {failing_, error_, keptRows_ + queued_.size(), triedUpTo_ != handedOff_};
}

void FileWriter::run() {
  using Clock = std::chrono::steady_clock;
  // The thread retries by itself, so a statement waiting out another connection's lock would
  // only hold up the owner's wait().
  file_->setLockWait(0);
  std::vector<PreferenceFile::Row> rows; // the write being tried, then what a failure kept
  std::chrono::milliseconds retryWait = kFirstRetry;
  Clock::time_point retryAt;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (failing_) {
      // Hand-offs join the kept rows; they are tried together when the wait is over.
      wake_.wait_until(lock, retryAt, [this] { return stopping_ || urgent_; });
    } else {
      wake_.wait(lock, [this] { return stopping_ || triedUpTo_ != handedOff_; });
      if (triedUpTo_ == handedOff_) return; // stopping with nothing left to write
    }
    // Every hand-off queued by now goes into this one transaction; later rows of a key win.
    rows.insert(rows.end(), std::make_move_iterator(queued_.begin()), std::make_move_iterator(queued_.end()));
    queued_.clear();
    const std::uint64_t upTo = handedOff_;
    urgent_ = false;
    keptRows_ = rows.size();
    lock.unlock();

    std::string error;
    const bool ok = rows.empty() || file_->writeAll(rows, error);
    if (ok) {
      rows.clear();
      retryWait = kFirstRetry;
    } else {
      keepLastOfEachKey(rows);
      retryAt = Clock::now() + retryWait;
      retryWait = std::min(retryWait * 2, kLastRetry);
    }

    lock.lock();
    failing_ = !ok;
    if (!ok) error_ = std::move(error);
    keptRows_ = rows.size();
    triedUpTo_ = upTo;
    tried_.notify_all();
    if (stopping_ && triedUpTo_ == handedOff_) return; // the last try, whatever it gave
  }
}

} // namespace platform::store
