#pragma once
// One logger for the whole game. Several game behaviours are "logs this text", so tests can
// capture the lines with LogCapture.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
public:
  static void debug(std::string_view text) { write(LogLevel::Debug, text); }
  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);

  // Lines below this level are not printed (captures still see every line).
  static void setMinLevel(LogLevel level);
  static LogLevel minLevel();
  // Parses "debug", "info", "warning", "error" or "off".
  static bool parseLevel(std::string_view name, LogLevel& out);
  // Prints lines to standard error (the default); tests may turn printing off.
  static void setPrinting(bool on);
};

// Collects every line written while it lives (nested captures each see every line).
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  bool containsExact(std::string_view text, LogLevel level) const;
  int count(std::string_view fragment) const;
  void clear() { lines_.clear(); }

private:
  friend class Log;
  std::vector<LogLine> lines_;
};

} // namespace engine
