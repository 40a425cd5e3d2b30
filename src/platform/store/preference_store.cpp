#include "platform/preference_store.h"

#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"
#include "platform/store/preference_file.h"
#include "platform/store/stored_value.h"

namespace platform {

namespace fs = std::filesystem;
using store::PreferenceFile;
using store::StoredValue;

namespace {

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

std::string quoted(const fs::path& file) {
  std::string text(1, '"');
  text.append(file.string()).push_back('"');
  return text;
}

PreferenceStore* gInstalled = nullptr;

} // namespace

struct PreferenceStore::State {
  struct Entry {
    StoredValue value;
    bool pending = false;
  };

  fs::path file;
  std::unique_ptr<PreferenceFile> db; // null: nothing is saved this run
  bool readOnly = false;
  bool commitFailing = false;
  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> values;
  // Keys changed since the last successful commit; the map's nodes keep these pointers valid.
  std::vector<const std::string*> pending;

  bool saving() const { return db && !readOnly && !commitFailing; }

  void open();
  bool load();

  template <class T>
  const T* find(std::string_view key) const {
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
  std::string error;
  PreferenceFile::OpenResult result = PreferenceFile::open(file, db, error);
  if (result == PreferenceFile::OpenResult::Opened && load()) return;
  if (result == PreferenceFile::OpenResult::Opened) {
    result = PreferenceFile::OpenResult::Unreadable;
    error = "its values cannot be read";
  }
  db.reset();
  values.clear();

  if (result == PreferenceFile::OpenResult::Unreadable) {
    std::string moveError;
    const fs::path aside = store::moveAside(file, moveError);
    if (aside.empty()) {
      engine::Log::error("Preference store " + quoted(file) + " is unreadable (" + error +
                         ") and cannot be moved aside (" + moveError + "); settings will not be saved this run");
      return;
    }
    engine::Log::error("Preference store " + quoted(file) + " is unreadable (" + error + "); moved it to " +
                       quoted(aside) + " and started a fresh store");
    result = PreferenceFile::open(file, db, error);
    if (result == PreferenceFile::OpenResult::Opened && load()) return;
    db.reset();
    values.clear();
  }
  engine::Log::error("Preference store " + quoted(file) + " cannot be opened (" + error +
                     "); settings will not be saved this run");
}

bool PreferenceStore::State::load() {
  int skipped = 0;
  std::string error;
  const bool ok = db->readAll(
      [this](std::string key, StoredValue value) { values.insert_or_assign(std::move(key), Entry{std::move(value)}); },
      skipped, error);
  if (!ok) return false;
  if (skipped > 0)
    engine::Log::error("Preference store " + quoted(file) + ": ignored " + std::to_string(skipped) +
                       " unreadable values");
  readOnly = db->readOnly();
  if (readOnly) engine::Log::error("Preference store " + quoted(file) + " is read-only; settings will not be saved");
  return true;
}

PreferenceStore::PreferenceStore(fs::path file) : state_(std::make_unique<State>()) {
  state_->file = std::move(file);
  state_->open();
}

PreferenceStore::PreferenceStore() : state_(std::make_unique<State>()) {}

PreferenceStore::~PreferenceStore() {
  if (gInstalled == this) gInstalled = nullptr;
  commit();
}

bool PreferenceStore::hasKey(std::string_view key) const { return state_->values.contains(key); }

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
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
  State& s = *state_;
  if (s.pending.empty()) return s.saving();
  if (!s.db || s.readOnly) return false;

  std::vector<std::pair<const std::string*, const StoredValue*>> rows;
  rows.reserve(s.pending.size());
  for (const std::string* key : s.pending) rows.emplace_back(key, &s.values.find(*key)->second.value);
  std::string error;
  if (!s.db->writeAll(rows, error)) {
    if (!s.commitFailing)
      engine::Log::error("Preference store " + quoted(s.file) + ": saving failed (" + error +
                         "); trying again at the end of the next frame");
    s.commitFailing = true;
    return false;
  }
  for (const std::string* key : s.pending) s.values.find(*key)->second.pending = false;
  s.pending.clear();
  if (s.commitFailing) engine::Log::info("Preference store " + quoted(s.file) + ": saving works again");
  s.commitFailing = false;
  return true;
}

std::size_t PreferenceStore::pendingChanges() const { return state_->pending.size(); }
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
