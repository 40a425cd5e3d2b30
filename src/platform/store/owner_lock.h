#pragma once
// Marks a store file as in use by one copy of the game: an exclusive lock on "<file>.lock" held
// while the process has the store open. The kernel lets go of it when the process ends in any
// way, a kill included, so a crash never leaves the store claimed. Stores of one process on the
// same file share the claim (a restart inside one process opens the file again before the old
// store is gone); a forked child is another copy.

#include <filesystem>
#include <memory>
#include <string>

namespace platform::store {

class OwnerLock {
public:
  enum class Outcome {
    Owned,     // this copy may write the store
    Taken,     // another copy holds the lock: it owns the store
    Unchecked, // the lock file cannot be made or locked (a read-only folder, say): nobody can
               // hold it, so the store is opened as it would be without one
  };

  // Tries to take the lock of `storeFile` without waiting; `lock` holds it when Owned.
  static Outcome take(const std::filesystem::path& storeFile, std::unique_ptr<OwnerLock>& lock);
  ~OwnerLock();
  OwnerLock(const OwnerLock&) = delete;
  OwnerLock& operator=(const OwnerLock&) = delete;

private:
  explicit OwnerLock(std::string path) : path_(std::move(path)) {}
  std::string path_; // of the lock file, as the process's table of held locks knows it
};

} // namespace platform::store
