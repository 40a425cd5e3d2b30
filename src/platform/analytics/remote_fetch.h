#pragma once
// One download of a small text over http, https or file URLs (no other scheme, no redirects to
// another scheme), bounded in time and size. Safe to call from any thread once
// initialiseFetching() has run on the main thread.

#include <cstddef>
#include <string>

namespace platform::analytics {

struct FetchResult {
  bool ok = false;
  std::string body;
  std::string error; // why it failed: timeout, status, too large, unreachable
};

void initialiseFetching();
FetchResult fetchText(const std::string& url, double timeoutSeconds, std::size_t maxBytes = 256 * 1024);

} // namespace platform::analytics
