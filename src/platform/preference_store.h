#pragma once
// The saved player state: ints, floats and strings under case-sensitive keys, kept in an SQLite
// file in the data folder. Reads come from an in-memory copy (the whole store is small); a write
// is seen by the next read at once. At the end of each frame the frame's writes go to a writer
// thread that commits them in order, whole frames per transaction, so the frame never waits for
// the disk and a kill at any moment leaves the file with a whole number of frames: it loses the
// frame it interrupts and those the writer had not yet committed. A file locked by another
// program never holds up a frame: the writer keeps the changes and tries again by itself.
// Called from one thread only.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/engine_core.h"

namespace platform {

class PreferenceStore {
public:
  // A key whose hash is worked out once, for keys read every frame.
  class HashedKey {
  public:
    explicit HashedKey(std::string name) : name_(std::move(name)), hash_(std::hash<std::string_view>{}(name_)) {}
    const std::string& name() const { return name_; }
    std::size_t hash() const { return hash_; }

  private:
    std::string name_;
    std::size_t hash_;
  };

  // Opens the store file, creating it and its folder when missing. A corrupt file (not a
  // database, damaged, or holding another program's table) is moved aside (with an error log
  // line naming it) and a fresh store is started. A file SQLite cannot use now (I/O error, full
  // disk, permission, read-only medium) stays untouched for the next start, and a file another
  // copy of the game has open is only read; either way one warning starting "progress will not
  // be saved: " says why, values live in memory for this run and writes report false.
  explicit PreferenceStore(std::filesystem::path file);
  // A store that keeps values in memory only; its writes report false (they are not saved).
  PreferenceStore();
  // Commits what is still pending, giving a lock held elsewhere a moment to go.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool hasKey(std::string_view key) const;
  // A key holds one type at a time; reading it as another type gives the default.
  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
  int getInt(const HashedKey& key, int defaultValue = 0) const;

  // Stores the value (replacing a value of another type) for every later read. Returns false
  // when it will not be saved: the file is read-only, unusable or another copy's, or the last
  // commit failed.
  bool setInt(std::string_view key, int value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);

  // Writes every change since the last successful commit and waits until it is on disk. On
  // failure (never after waiting for a lock) the changes stay pending (and readable) and are
  // tried again. Returns whether everything is saved.
  bool commit();
  // Hands the changes to the writer thread and returns at once. Returns false when writes are
  // known not to be saved (as the setters do).
  bool commitInBackground();
  // Waits until the writer has tried everything handed to it. Returns whether everything is
  // saved.
  bool flush();
  // Changes not yet known to be on disk.
  std::size_t pendingChanges() const;
  // Whether writes currently reach the file.
  bool saving() const;
  // Empty for a memory-only store.
  const std::filesystem::path& file() const;

  // The store the game reaches statically. With none installed it is a memory-only store.
  static PreferenceStore& instance();
  // Makes `store` the instance (nullptr goes back to the memory-only one); not owned.
  static void install(PreferenceStore* store);

  // The store file in the data folder (engine::Application::dataPath(), which the app sets from
  // --data-dir or the user's data folder).
  static std::filesystem::path defaultFile();
  static constexpr const char* kFileName = "preferences.db";

private:
  struct State;
  std::unique_ptr<State> state_;
};

// The game's store for the life of an engine: opens the file, installs it as the instance, hands
// each frame's writes to the writer at its end, and waits for them before a scene is unloaded
// and at shutdown. Owned by the
// engine (see open()), it goes after every object, so writes made while the objects are
// destroyed are saved by its final commit too.
class GamePreferences final : public engine::EngineModule {
public:
  explicit GamePreferences(std::filesystem::path file = PreferenceStore::defaultFile());
  // Final commit; uninstalls the store.
  ~GamePreferences() override;

  // The engine's store, opened on first use.
  static PreferenceStore& open(engine::Engine& engine, std::filesystem::path file = PreferenceStore::defaultFile()) {
    return engine.ensureModule<GamePreferences>(std::move(file)).store();
  }

  PreferenceStore& store() { return store_; }
  // Last, so values written by other modules' end-of-frame work are in the same commit.
  int order() const override { return 1000; }
  void endOfFrame() override { store_.commitInBackground(); }
  void sceneUnloading() override { store_.commit(); }

private:
  PreferenceStore store_;
};

} // namespace platform
