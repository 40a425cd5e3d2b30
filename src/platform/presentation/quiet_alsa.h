#pragma once
// While one of these lives, the ALSA library's own error lines are dropped: on a machine
// without a sound card it prints a screenful of them while SDL looks for a device, and the
// game says what happened in one line of its own. Built without the ALSA headers, it does
// nothing.

namespace platform::detail {

class QuietAlsaErrors {
public:
  QuietAlsaErrors();
  ~QuietAlsaErrors();
  QuietAlsaErrors(const QuietAlsaErrors&) = delete;
  QuietAlsaErrors& operator=(const QuietAlsaErrors&) = delete;
};

} // namespace platform::detail
