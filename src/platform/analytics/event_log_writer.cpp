#include "platform/analytics/event_log_writer.h"

#include <chrono>
#include <system_error>

namespace platform::analytics {

namespace fs = std::filesystem;

EventLogWriter::EventLogWriter(fs::path file, std::size_t rotateBytes, int keepRotated)
    : file_(std::move(file)), rotateBytes_(rotateBytes), keepRotated_(keepRotated < 0 ? 0 : keepRotated) {
  thread_ = std::thread([this] { run(); });
}

EventLogWriter::~EventLogWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void EventLogWriter::append(std::string line) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back(std::move(line));
    ++appended_;
    ++status_.unwritten;
  }
  wake_.notify_one();
}

void EventLogWriter::flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  const std::uint64_t target = appended_;
  wake_.notify_one();
  tried_.wait(lock, [&] { return triedUpTo_ >= target; });
}

EventLogWriter::Status EventLogWriter::status() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

fs::path EventLogWriter::rotatedName(const fs::path& file, int number) {
  fs::path name = file.parent_path() / file.stem();
  name += "." + std::to_string(number);
  name += file.extension();
  return name;
}

void EventLogWriter::rotate() {
  out_.close();
  std::error_code ec;
  if (keepRotated_ == 0) {
    fs::remove(file_, ec);
  } else {
    fs::remove(rotatedName(file_, keepRotated_), ec);
    for (int n = keepRotated_ - 1; n >= 1; --n)
      if (fs::exists(rotatedName(file_, n), ec)) fs::rename(rotatedName(file_, n), rotatedName(file_, n + 1), ec);
    fs::rename(file_, rotatedName(file_, 1), ec);
  }
  size_ = 0;
}

bool EventLogWriter::writeBatch(std::deque<std::string>& lines, std::string& error) {
  while (!lines.empty()) {
    const std::string& line = lines.front();
    if (!out_.is_open()) {
      std::error_code ec;
      size_ = fs::exists(file_, ec) ? static_cast<std::size_t>(fs::file_size(file_, ec)) : 0;
      out_.open(file_, std::ios::app | std::ios::binary);
      if (!out_) {
        error = "cannot open " + file_.string() + " for writing";
        return false;
      }
    }
    // A file with lines in it moves aside before it would outgrow its limit; a single line
    // longer than the limit still goes into a file of its own.
    if (size_ > 0 && size_ + line.size() + 1 > rotateBytes_) {
      rotate();
      continue;
    }
    out_ << line << '\n';
    out_.flush();
    if (!out_) {
      out_.close();
      error = "cannot write to " + file_.string();
      return false;
    }
    size_ += line.size() + 1;
    lines.pop_front();
  }
  return true;
}

void EventLogWriter::run() {
  std::deque<std::string> pending; // taken from the queue, not yet written
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // A failing file is tried again after a short wait; new lines or a flush wake it sooner.
    if (pending.empty() && queued_.empty()) {
      if (stopping_) break;
      wake_.wait(lock);
      continue;
    }
    const std::uint64_t upTo = appended_;
    while (!queued_.empty()) {
      pending.push_back(std::move(queued_.front()));
      queued_.pop_front();
    }
    lock.unlock();
    std::string error;
    const bool ok = writeBatch(pending, error);
    lock.lock();
    status_.failing = !ok;
    if (!ok) status_.error = error;
    status_.unwritten = pending.size() + queued_.size();
    triedUpTo_ = upTo;
    tried_.notify_all();
    if (!ok) {
      if (stopping_) break; // the lines that cannot be written are lost with the process
      wake_.wait_for(lock, std::chrono::milliseconds(500));
    }
  }
  triedUpTo_ = appended_;
  tried_.notify_all();
}

} // namespace platform::analytics
