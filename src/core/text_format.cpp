/*
 * Fills numbered placeholders such as {0} in a single pass; braces that hold no valid argument
 * index are copied unchanged.
 */
#include "core/text_format.h"

#include <vector>

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> list(args);
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      const size_t close = pattern.find('}', i + 1);
      // Accepts one to three characters between the braces: for "{123}" close - i is 4.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
        bool digits = true;
        size_t n = 0;
        for (size_t k = i + 1; k < close; ++k) {
          digits = digits && pattern[k] >= '0' && pattern[k] <= '9';
          // A non-digit spoils n, but digits is then false and n goes unused.
          n = n * 10 + static_cast<size_t>(pattern[k] - '0');
        }
        if (digits && n < list.size()) {
          out += list[n];
          // The loop's own ++i then steps past the brace, so inserted text is not scanned.
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}
