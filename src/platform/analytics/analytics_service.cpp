/*
 * Queues game events as JSON lines for a background writer and keeps a map of remote settings
 * filled from a saved copy, a download or text passed in. All of it lives in one State, which has
 * no lock because it belongs to the main thread; the download thread touches just its own Fetch.
 * Events are accepted only after initialise() and with submission switched on. The per-frame
 * pump() collects a finished download, reports writer failures and calls the listeners, and
 * shutdown() ends both threads and puts State back to its defaults.
 */
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "platform/analytics.h"
#include "platform/analytics/event_log_writer.h"
#include "platform/analytics/remote_fetch.h"
#include "platform/engine.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Hand-over point between the download thread and the main thread. The worker fills result and
// then sets done under the mutex; result is read only once done has been seen. It sits on the heap
// so the worker's pointer to it stays valid.
struct Fetch {
  std::thread thread;
  std::mutex mutex;
  bool done = false;
  analytics::FetchResult result;
};

struct State {
  AnalyticsService::Settings settings;
  bool initialised = false;
  bool submission = false;
  std::string session;
  std::unique_ptr<analytics::EventLogWriter> writer;
  bool writeFailureLogged = false;
  std::map<std::string, std::string> remote;
  // True once any settings have been applied, from the saved copy or elsewhere; it tells late
  // subscribers that there is something to hear.
  bool settingsArrived = false;
  bool announcePending = false;
  std::map<int, std::function<void()>> listeners;
  int nextListener = 1;
  std::unique_ptr<Fetch> fetch;
};

State& state() {
  static State s;
  return s;
}

std::string newSessionId() {
  std::random_device device;
  std::mt19937_64 gen((static_cast<std::uint64_t>(device()) << 32) ^ device());
  std::ostringstream out;
  out << std::hex << gen();
  return out.str();
}

std::string utcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  // The remainder of the epoch milliseconds gives the fraction: 1700000000123 % 1000 is 123,
  // printed as ".123Z".
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return text;
}

// The settings as text by key, from a JSON object of strings, numbers and booleans.
bool parseSettings(const std::string& text, std::map<std::string, std::string>& out, std::string& error) {
  // The false argument turns parse exceptions off, so bad text comes back as a discarded value.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    error = "not a JSON object of settings";
    return false;
  }
  // Collected aside so that one bad entry leaves the caller's map untouched.
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : doc.items()) {
    // Integers are tested before numbers in general because is_number() matches both. So 3 becomes
    // "3", 0.5 becomes "0.5" and true becomes "True"; null, arrays and nested objects reject the
    // whole text.
    if (value.is_string())
      values[key] = value.get<std::string>();
    else if (value.is_boolean())
      values[key] = value.get<bool>() ? "True" : "False";
    else if (value.is_number_integer())
      values[key] = std::to_string(value.get<long long>());
    else if (value.is_number())
      values[key] = value.dump();
    else {
      error = "\"" + key + "\" is not a string, number or boolean";
      return false;
    }
  }
  out = std::move(values);
  return true;
}

// Writes to a ".new" file and renames it over the old copy, so a write that fails midway leaves
// the last good copy in place. The inner block closes the stream before the rename.
void writeSettingsCopy(const std::string& text) {
  const State& s = state();
  if (s.settings.folder.empty()) return;
  const fs::path file = fs::path(s.settings.folder) / AnalyticsService::kSettingsCopy;
  fs::path temp = file;
  temp += ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      engine::Log::warning("Remote settings: cannot keep a copy in " + file.string());
      return;
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) engine::Log::warning("Remote settings: cannot keep a copy in " + file.string() + ": " + ec.message());
}

// Does nothing while the download is still running, so the frame is not held up by it. Only text
// that applied cleanly is saved as the new copy.
void finishFetch() {
  State& s = state();
  if (!s.fetch) return;
  {
    std::lock_guard<std::mutex> lock(s.fetch->mutex);
    if (!s.fetch->done) return;
  }
  // The join lets the worker release the mutex before reset() destroys it. flush() may have joined
  // already, hence the joinable() test.
  if (s.fetch->thread.joinable()) s.fetch->thread.join();
  const analytics::FetchResult result = std::move(s.fetch->result);
  s.fetch.reset();
  const std::string keeping = s.settingsArrived ? "keeping the saved copy" : "keeping the built-in values";
  std::string error = result.error;
  if (result.ok && AnalyticsService::applyRemoteSettingsText(result.body, &error)) {
    writeSettingsCopy(result.body);
    engine::Log::info("Remote settings: " + std::to_string(s.remote.size()) + " values from " +
                      s.settings.remoteSettingsUrl);
    return;
  }
  engine::Log::warning("Remote settings: " + s.settings.remoteSettingsUrl + " gave nothing usable (" + error + "); " +
                       keeping);
}

// The download is collected first, so settings that have just arrived are announced in this same
// call.
void pump() {
  State& s = state();
  finishFetch();
  if (s.writer) {
    const auto status = s.writer->status();
    // One warning per run of failures: the flag holds back repeats each frame and is cleared when
    // the writer recovers.
    if (status.failing && !s.writeFailureLogged) {
      engine::Log::warning("Analytics: events are not being saved: " + status.error);
      s.writeFailureLogged = true;
    } else if (!status.failing) {
      s.writeFailureLogged = false;
    }
  }
  if (s.announcePending) {
    // Cleared before the calls, so a listener that applies settings or subscribes raises it again
    // for the next pump rather than having its request wiped.
    s.announcePending = false;
    // Listeners may subscribe or leave while they are told.
    std::vector<std::function<void()>> told;
    for (const auto& [id, fn] : s.listeners) told.push_back(fn);
    for (const auto& fn : told) fn();
  }
}

// Joins the frame so announcements reach the main thread each frame, and ends the service with
// the engine.
class AnalyticsModule final : public engine::EngineModule {
public:
  int order() const override { return -50; }
  void beginFrame() override { pump(); }
  ~AnalyticsModule() override { AnalyticsService::shutdown(); }
};

// Without an engine nothing calls pump() each frame. Several entry points call this, so an engine
// created later is still joined.
void joinFrame() {
  if (engine::Engine::exists()) engine::Engine::current().ensureModule<AnalyticsModule>();
}

// Refuses an event at the first unmet condition. While the writer is failing new events are turned
// away, but it retries its held lines by itself, so acceptance resumes once a write succeeds.
bool queue(nlohmann::json event, std::string* error) {
  State& s = state();
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!s.initialised) return fail("analytics is not started");
  if (!s.writer) return fail("no data folder to save events in");
  if (!s.submission) return fail("event submission is off (no consent)");
  if (const auto status = s.writer->status(); status.failing) return fail(status.error);
  event["time"] = utcNow();
  event["session"] = s.session;
  event["consent"] = true;
  // dump() without an indent escapes line breaks inside strings, which keeps one event on one
  // line.
  s.writer->append(event.dump());
  return true;
}

} // namespace

void AnalyticsService::initialise(const Settings& settings) {
  State& s = state();
  if (s.initialised) return;
  joinFrame();
  s.settings = settings;
  s.session = newSessionId();
  s.initialised = true;
  if (!settings.folder.empty()) {
    std::error_code ec;
    fs::create_directories(settings.folder, ec);
    s.writer = std::make_unique<analytics::EventLogWriter>(fs::path(settings.folder) / kEventFile, settings.rotateBytes,
                                                           settings.keepRotated);
    // The last good settings apply until a fetch brings newer ones.
    std::ifstream copy(fs::path(settings.folder) / kSettingsCopy, std::ios::binary);
    if (copy) {
      std::stringstream text;
      text << copy.rdbuf();
      std::string error;
      // Goes through the same path as a download, so the announcement waits for the next pump and
      // listeners added before then hear it.
      if (!applyRemoteSettingsText(text.str(), &error))
        engine::Log::warning(std::string("Remote settings: the saved copy is unusable (") + error + "), ignored");
    }
  }
  if (!settings.remoteSettingsUrl.empty()) {
    analytics::initialiseFetching();
    s.fetch = std::make_unique<Fetch>();
    // The raw pointer holds because Fetch is released only after its thread is joined; the URL and
    // timeout are copied into the thread.
    Fetch* fetch = s.fetch.get();
    const std::string url = settings.remoteSettingsUrl;
    const double timeout = settings.fetchTimeoutSeconds;
    fetch->thread = std::thread([fetch, url, timeout] {
      // Downloads before taking the lock, otherwise finishFetch() would block the main thread for
      // the whole transfer.
      analytics::FetchResult result = analytics::fetchText(url, timeout);
      std::lock_guard<std::mutex> lock(fetch->mutex);
      fetch->result = std::move(result);
      fetch->done = true;
    });
  }
}

bool AnalyticsService::initialised() { return state().initialised; }
void AnalyticsService::setSubmissionEnabled(bool enabled) { state().submission = enabled; }
bool AnalyticsService::submissionEnabled() { return state().submission; }
const std::string& AnalyticsService::sessionId() { return state().session; }

bool AnalyticsService::sendDesignEvent(const std::string& name, std::string* error) {
  return queue({{"kind", "design"}, {"event", name}}, error);
}

bool AnalyticsService::sendProgressionEvent(Progression status, const std::string& name, std::string* error) {
  // Indexed by the enum's value, so the order must match Progression: Complete is 2 and gives
  // "complete".
  static const char* const kNames[] = {"undefined", "start", "complete", "fail"};
  return queue({{"kind", "progression"}, {"status", kNames[static_cast<int>(status)]}, {"event", name}}, error);
}

std::string AnalyticsService::getRemoteSetting(const std::string& key, const std::string& defaultValue) {
  const auto& remote = state().remote;
  const auto it = remote.find(key);
  return it == remote.end() ? defaultValue : it->second;
}

// The pending flag is shared, so a late subscriber causes the existing listeners to be called
// again too.
int AnalyticsService::subscribeRemoteSettingsUpdated(std::function<void()> listener) {
  State& s = state();
  joinFrame();
  const int id = s.nextListener++;
  s.listeners[id] = std::move(listener);
  // A listener that comes after the settings arrived hears them on the next frame.
  if (s.settingsArrived) s.announcePending = true;
  return id;
}

void AnalyticsService::unsubscribeRemoteSettingsUpdated(int id) { state().listeners.erase(id); }

// Replaces the whole map rather than merging: a key missing from the new text falls back to the
// caller's default. Nothing is written to disk here.
bool AnalyticsService::applyRemoteSettingsText(const std::string& json, std::string* error) {
  std::string why;
  std::map<std::string, std::string> values;
  if (!parseSettings(json, values, why)) {
    if (error) *error = why;
    return false;
  }
  State& s = state();
  s.remote = std::move(values);
  s.settingsArrived = true;
  s.announcePending = true;
  joinFrame();
  return true;
}

// Blocks until a running download ends, then pumps, so listeners may run inside this call. Events
// they send are queued before the writer is flushed.
void AnalyticsService::flush() {
  State& s = state();
  if (s.fetch) {
    if (s.fetch->thread.joinable()) s.fetch->thread.join();
    {
      std::lock_guard<std::mutex> lock(s.fetch->mutex);
      s.fetch->done = true;
    }
  }
  pump();
  if (s.writer) s.writer->flush();
}

void AnalyticsService::shutdown() {
  State& s = state();
  // A std::thread destroyed while joinable terminates the program, so the join must precede the
  // reset of State. The downloaded result is dropped.
  if (s.fetch && s.fetch->thread.joinable()) s.fetch->thread.join();
  s.writer.reset(); // writes out what is queued
  s = State{};
}

} // namespace platform
