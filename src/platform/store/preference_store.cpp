#include "platform/preference_store.h"

#include <chrono>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"
#include "platform/store/file_writer.h"
#include "platform/store/owner_lock.h"
#include "platform/store/preference_file.h"
#include "platform/store/stored_value.h"

namespace platform {

namespace fs = std::filesystem;
using store::FileWriter;
using store::OwnerLock;
using store::PreferenceFile;
using store::StoredValue;

namespace {

// Lookups take plain keys or keys hashed beforehand; both hash the same way.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  std::size_t operator()(const PreferenceStore::HashedKey& key) const { return key.hash(); }
};

struct KeyEqual {
  using is_transparent = void;
  static std::string_view name(std::string_view key) { return key; }
  static std::string_view name(const PreferenceStore::HashedKey& key) { return key.name(); }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return name(a) == name(b);
  }
};

std::string quoted(const fs::path& file) {
  std::string text(1, '"');
  text.append(file.string()).push_back('"');
  return text;
}

// Every way of running with a store that does not save says so with one line that starts alike.
void warnNotSaved(const std::string& reason) { engine::Log::warning("progress will not be saved: " + reason); }

// How long quitting waits for a lock held by another program before its changes are given up.
constexpr std::chrono::seconds kQuitPatience{1};

PreferenceStore* gInstalled = nullptr;

} // namespace

struct PreferenceStore::State {
  struct Entry {
    StoredValue value;
    bool pending = false;
  };

  fs::path file;
  std::unique_ptr<OwnerLock> owner;   // this copy of the game is the one that writes the file
  std::unique_ptr<PreferenceFile> db; // while loading, and for a read-only file
  std::unique_ptr<FileWriter> writer; // null: nothing is saved this run
  bool readOnly = false;
  // The writer's last answer, as heard on this thread: a failed write is logged once.
  bool commitFailing = false;
  bool awaitingWriter = false; // handed-off writes not yet heard back
  std::unordered_map<std::string, Entry, KeyHash, KeyEqual> values;
  // Keys changed since the last successful commit; the map's nodes keep these pointers valid.
  std::vector<const std::string*> pending;

  bool saving() const { return writer && !commitFailing; }

  void open();
  void openAsSecondCopy();
  bool load(std::string& error, bool& corrupt);
  void handOff();
  void hearFromWriter();

  template <class T, class Key>
  const T* find(const Key& key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second.value);
  }

  bool set(std::string_view key, StoredValue value) {
    auto it = values.find(key);
    if (it == values.end()) {
      it = values.emplace(std::string(key), Entry{std::move(value)}).first;
    } else if (it->second.value == value) {
      return saving(); // nothing new to save
    } else {
      it->second.value = std::move(value);
    }
    if (!it->second.pending) {
      it->second.pending = true;
      pending.push_back(&it->first);
    }
    return saving();
  }
};

void PreferenceStore::State::open() {
  if (OwnerLock::take(file, owner) == OwnerLock::Outcome::Taken) {
    openAsSecondCopy();
    return;
  }
  std::string error;
  bool corrupt = false;
  PreferenceFile::OpenResult result = PreferenceFile::open(file, PreferenceFile::Access::ReadWrite, db, error);
  if (result == PreferenceFile::OpenResult::Opened && load(error, corrupt)) {
    if (readOnly) warnNotSaved("preference store " + quoted(file) + " is read-only");
    return;
  }
  if (result == PreferenceFile::OpenResult::Opened)
    result = corrupt ? PreferenceFile::OpenResult::Corrupt : PreferenceFile::OpenResult::Unavailable;
  db.reset();
  values.clear();

  if (result == PreferenceFile::OpenResult::Unavailable) {
    // The file may well be sound: a full disk or a missing permission can pass by the next start.
    std::error_code ec;
    if (fs::exists(file, ec))
      warnNotSaved("preference store " + quoted(file) + " cannot be opened (" + error +
                   "); it is left as it is and opened again at the next start");
    else
      warnNotSaved("preference store " + quoted(file) + " cannot be created (" + error +
                   "); it is tried again at the next start");
    return;
  }
  if (result == PreferenceFile::OpenResult::Corrupt) {
    std::string moveError;
    const fs::path aside = store::moveAside(file, moveError);
    if (aside.empty()) {
      engine::Log::error("Preference store " + quoted(file) + " is unreadable (" + error +
                         ") and cannot be moved aside (" + moveError + "); settings will not be saved this run");
      return;
    }
    engine::Log::error("Preference store " + quoted(file) + " is unreadable (" + error + "); moved it to " +
                       quoted(aside) + " and started a fresh store");
    result = PreferenceFile::open(file, PreferenceFile::Access::ReadWrite, db, error);
    if (result == PreferenceFile::OpenResult::Opened && load(error, corrupt)) return;
    db.reset();
    values.clear();
  }
  engine::Log::error("Preference store " + quoted(file) + " cannot be opened (" + error +
                     "); settings will not be saved this run");
}

// Another copy of the game writes the file. This one shows the progress saved so far and keeps
// its own changes in memory, so it can neither overwrite the other's progress nor damage the
// file; whatever goes wrong here, the file is never moved.
void PreferenceStore::State::openAsSecondCopy() {
  const std::string inUse = "preference store " + quoted(file) + " is in use by another copy of the game";
  std::string error;
  bool corrupt = false;
  if (PreferenceFile::open(file, PreferenceFile::Access::ReadOnly, db, error) == PreferenceFile::OpenResult::Opened &&
      load(error, corrupt)) {
    db.reset();
    readOnly = true;
    warnNotSaved(inUse + "; this copy starts from the progress saved there and keeps its changes in memory");
    return;
  }
  db.reset();
  values.clear();
  warnNotSaved(inUse + " and cannot be read (" + error + ")");
}

bool PreferenceStore::State::load(std::string& error, bool& corrupt) {
  int skipped = 0;
  const bool ok = db->readAll(
      [this](std::string key, StoredValue value) { values.insert_or_assign(std::move(key), Entry{std::move(value)}); },
      skipped, error, corrupt);
  if (!ok) {
    error = "its values cannot be read: " + error;
    return false;
  }
  if (skipped > 0)
    engine::Log::error("Preference store " + quoted(file) + ": ignored " + std::to_string(skipped) +
                       " unreadable values");
  readOnly = db->readOnly();
  return true;
}

void PreferenceStore::State::handOff() {
  std::vector<PreferenceFile::Row> rows;
  rows.reserve(pending.size());
  for (const std::string* key : pending) {
    Entry& entry = values.find(*key)->second;
    rows.emplace_back(*key, entry.value);
    entry.pending = false;
  }
  pending.clear();
  writer->handOff(std::move(rows));
  awaitingWriter = true;
}

void PreferenceStore::State::hearFromWriter() {
  const FileWriter::Status status = writer->status();
  if (status.failing && !commitFailing)
    engine::Log::warning("Preference store " + quoted(file) + ": saving failed (" + status.error +
                         "); the changes are kept and tried again until they are saved");
  if (!status.failing && commitFailing) engine::Log::info("Preference store " + quoted(file) + ": saving works again");
  commitFailing = status.failing;
  awaitingWriter = status.busy;
}

PreferenceStore::PreferenceStore(fs::path file) : state_(std::make_unique<State>()) {
  state_->file = std::move(file);
  state_->open();
  if (state_->db && !state_->readOnly) state_->writer = std::make_unique<FileWriter>(std::move(state_->db));
}

PreferenceStore::PreferenceStore() : state_(std::make_unique<State>()) {}

PreferenceStore::~PreferenceStore() {
  if (gInstalled == this) gInstalled = nullptr;
  if (commit() || !state_->writer) return;
  // Quitting is the last chance for these changes: a lock held by another program gets a moment
  // to go.
  const auto giveUpAt = std::chrono::steady_clock::now() + kQuitPatience;
  bool saved = false;
  while (!saved && std::chrono::steady_clock::now() < giveUpAt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    saved = flush();
  }
  if (!saved)
    engine::Log::error("Preference store " + quoted(state_->file) + ": quitting without saving the last " +
                       std::to_string(pendingChanges()) + " changed values (" + state_->writer->status().error + ")");
}

bool PreferenceStore::hasKey(std::string_view key) const { return state_->values.contains(key); }

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
  const int* v = state_->find<int>(key);
  return v ? *v : defaultValue;
}

int PreferenceStore::getInt(const HashedKey& key, int defaultValue) const {
  const int* v = state_->find<int>(key);
  return v ? *v : defaultValue;
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
  const float* v = state_->find<float>(key);
  return v ? *v : defaultValue;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = state_->find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

bool PreferenceStore::setInt(std::string_view key, int value) { return state_->set(key, StoredValue(value)); }
bool PreferenceStore::setFloat(std::string_view key, float value) { return state_->set(key, StoredValue(value)); }
bool PreferenceStore::setString(std::string_view key, std::string_view value) {
  return state_->set(key, StoredValue(std::in_place_type<std::string>, value));
}

bool PreferenceStore::commit() {
  if (!state_->writer) return false;
  commitInBackground();
  return flush();
}

bool PreferenceStore::commitInBackground() {
  State& s = *state_;
  if (!s.writer) return false;
  if (!s.pending.empty()) s.handOff();
  // A failing write is tried again by the writer itself; this only hears how it went.
  if (s.awaitingWriter || s.commitFailing) s.hearFromWriter();
  return s.saving();
}

bool PreferenceStore::flush() {
  State& s = *state_;
  if (!s.writer) return false;
  s.writer->wait();
  s.hearFromWriter();
  return s.pending.empty() && !s.commitFailing;
}

std::size_t PreferenceStore::pendingChanges() const {
  return state_->pending.size() + (state_->writer ? state_->writer->status().unsaved : 0);
}
bool PreferenceStore::saving() const { return state_->saving(); }
const fs::path& PreferenceStore::file() const { return state_->file; }

PreferenceStore& PreferenceStore::instance() {
  if (gInstalled) return *gInstalled;
  static PreferenceStore memoryOnly;
  static const bool warned = [] {
    engine::Log::error("No preference store is installed; settings will not be saved");
    return true;
  }();
  (void)warned;
  return memoryOnly;
}

void PreferenceStore::install(PreferenceStore* store) { gInstalled = store; }

} // namespace platform
