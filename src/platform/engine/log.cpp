/*
 * Sends each message to every live LogCapture and, if its level passes, to stderr. Captures add
 * themselves to a shared list when constructed and leave it when destroyed; one mutex covers that
 * list and the writing, so messages from several threads take turns.
 */
#include "platform/engine/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::atomic<LogLevel> gMinLevel{LogLevel::Info};
std::atomic<bool> gPrinting{true};
// The ad network logs from its own thread.
std::mutex& logMutex() {
  static std::mutex m;
  return m;
}
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> list;
  return list;
}
// parseLevel() compares against these strings, so changing one changes the level names it accepts.
const char* levelName(LogLevel l) {
  switch (l) {
  case LogLevel::Debug: return "debug";
  case LogLevel::Info: return "info";
  case LogLevel::Warning: return "warning";
  case LogLevel::Error: return "error";
  case LogLevel::Off: break;
  }
  return "off";
}
} // namespace

void Log::write(LogLevel level, std::string_view text) {
  std::lock_guard lock(logMutex());
  // Runs before the level test, so captures also receive messages that are too low to print or
  // come while printing is off.
  for (LogCapture* c : captures()) c->lines_.push_back({level, std::string(text)});
  if (gPrinting && level >= gMinLevel && level != LogLevel::Off)
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
}

void Log::setMinLevel(LogLevel level) { gMinLevel = level; }
LogLevel Log::minLevel() { return gMinLevel; }
void Log::setPrinting(bool on) { gPrinting = on; }

// The match is exact and case-sensitive; on failure out keeps its old value.
bool Log::parseLevel(std::string_view name, LogLevel& out) {
  for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
    if (name == levelName(l)) {
      out = l;
      return true;
    }
  }
  return false;
}

LogCapture::LogCapture() {
  std::lock_guard lock(logMutex());
  captures().push_back(this);
}
LogCapture::~LogCapture() {
  std::lock_guard lock(logMutex());
  auto& list = captures();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

bool LogCapture::containsExact(std::string_view text, LogLevel level) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

} // namespace engine
