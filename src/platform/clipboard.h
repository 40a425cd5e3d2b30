#pragma once
// The desktop's clipboard. Without a window (headless) the text is only kept here, so tests
// and the share confirmation can read what was copied.

#include <string>

namespace platform {

class Clipboard {
public:
  static void setText(const std::string& text);
  // The text last copied by this program.
  static std::string text();
};

} // namespace platform
