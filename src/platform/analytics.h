#pragma once
// The analytics service: design and progression events written to an append-only JSON-lines
// file in the data folder (one object per line: time, session, kind, event, consent), on a
// writer thread so the frame never waits for the disk, rotated at a size limit and written out
// in full on a clean quit; and the remote settings, fetched off the main thread from a URL
// (http, https or file), kept as the last good copy in the data folder, and announced to the
// subscribers on the main thread.
//
// Events are written only while submission is enabled (the player agreed); every member is
// called from the main thread.

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace platform {

class AnalyticsService {
public:
  struct Settings {
    std::string folder;                    // where the event file and the settings copy live
    std::size_t rotateBytes = 1024 * 1024; // an event file grows to this size, then moves aside
    int keepRotated = 3;                   // rotated files kept (analytics.1.jsonl is the newest)
    std::string remoteSettingsUrl;         // empty: no fetch (the cached copy still applies)
    double fetchTimeoutSeconds = 5.0;
  };
  static constexpr const char* kEventFile = "analytics.jsonl";
  static constexpr const char* kSettingsCopy = "remote_settings.json";

  // Opens the event file and the cached settings and starts the fetch. Again: ignored.
  static void initialise(const Settings& settings);
  static bool initialised();
  static void setSubmissionEnabled(bool enabled);
  static bool submissionEnabled();

  enum class Progression { Undefined, Start, Complete, Fail };
  // False (with the reason in error) when the event could not be queued: the service is not
  // initialised, submission is off, or the event file cannot be written.
  static bool sendDesignEvent(const std::string& name, std::string* error = nullptr);
  static bool sendProgressionEvent(Progression status, const std::string& name, std::string* error = nullptr);
  // The session id written on each event of this run.
  static const std::string& sessionId();

  // Remote settings: the current value of a key as text, or the default.
  static std::string getRemoteSetting(const std::string& key, const std::string& defaultValue);
  // Called on the main thread each time settings arrive (the cached copy, then each good fetch).
  static int subscribeRemoteSettingsUpdated(std::function<void()> listener);
  static void unsubscribeRemoteSettingsUpdated(int id);
  // Replaces the settings with a JSON object of strings, numbers and booleans and announces
  // them; false (the settings unchanged) for anything else.
  static bool applyRemoteSettingsText(const std::string& json, std::string* error = nullptr);

  // Waits until every event queued so far is in the file.
  static void flush();
  // Writes out what is queued and stops (the engine does this at shutdown).
  static void shutdown();
};

} // namespace platform
