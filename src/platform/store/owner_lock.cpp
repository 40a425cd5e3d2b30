#include "platform/store/owner_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>
#include <unordered_map>

namespace platform::store {

namespace {

// The lock files this process holds, with how many stores use each.
struct Held {
  int fd;
  pid_t pid; // a forked child inherits the table but not the claim
  int users;
};

std::mutex gMutex;
std::unordered_map<std::string, Held>& held() {
  static std::unordered_map<std::string, Held> table;
  return table;
}

// Opens and locks the lock file without waiting; the descriptor, or -1 with `taken` telling
// whether another copy holds it.
int lockFile(const std::filesystem::path& path, bool& taken) {
  taken = false;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file another user made, or one in a folder gone read-only, can still be locked.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  // flock (not fcntl) locks belong to the open file, so a forked child's own open conflicts with
  // its parent's lock, and closing another descriptor of the file never drops it.
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return fd;
  taken = errno == EWOULDBLOCK;
  ::close(fd);
  return -1;
}

} // namespace

OwnerLock::Outcome OwnerLock::take(const std::filesystem::path& storeFile, std::unique_ptr<OwnerLock>& lock) {
  lock.reset();
  std::error_code ec;
  if (storeFile.has_parent_path()) std::filesystem::create_directories(storeFile.parent_path(), ec);
  std::filesystem::path path = std::filesystem::weakly_canonical(storeFile, ec);
  if (ec) path = storeFile;
  path += ".lock";

  std::lock_guard guard(gMutex);
  auto it = held().find(path.string());
  if (it != held().end() && it->second.pid == ::getpid()) {
    ++it->second.users;
  } else {
    bool taken = false;
    const int fd = lockFile(path, taken);
    if (fd < 0) return taken ? Outcome::Taken : Outcome::Unchecked;
    // An entry left by the parent of a forked child refers to the parent's claim.
    held().insert_or_assign(path.string(), Held{fd, ::getpid(), 1});
  }
  lock.reset(new OwnerLock(path.string()));
  return Outcome::Owned;
}

OwnerLock::~OwnerLock() {
  std::lock_guard guard(gMutex);
  auto it = held().find(path_);
  if (it == held().end() || --it->second.users > 0) return;
  ::close(it->second.fd);
  held().erase(it);
}

} // namespace platform::store
