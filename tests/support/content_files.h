#pragma once
// Content files written for one test, and the message a content loader fails with.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "content/json_reader.h"

namespace testing_support {

// Writes the text to a file of this name in the temporary folder (unique to the process) and
// returns its path.
inline std::string writeContentFile(const std::string& name, const std::string& text) {
  const auto path =
      std::filesystem::temp_directory_path() / ("busgame-content-" + std::to_string(::getpid()) + "-" + name);
  std::ofstream(path) << text;
  return path.string();
}

// The message of the content error the call throws, or "" when it succeeds.
inline std::string contentErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const content::ContentError& e) {
    return e.what();
  }
  return "";
}

} // namespace testing_support
