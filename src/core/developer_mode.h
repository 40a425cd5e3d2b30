#pragma once
// Developer shortcuts (clearing a level with one key, for example) work only when the game was
// started with --dev. The flag is process-wide: the executable sets it before the first scene
// opens, and it stays for the whole run.

class DeveloperMode {
public:
  static bool enabled() { return enabled_; }
  static void setEnabled(bool on) { enabled_ = on; }

private:
  static inline bool enabled_ = false;
};
