#pragma once
// The settings a fresh install starts with, written by whichever screen the player reaches
// first (the menu, or a level started straight from the command line): sound and music on,
// vibration on, and the one-time welcome gift of cash and the first vehicle.

struct FirstRunDefaults {
  static constexpr int kWelcomeCash = 5000;

  // Writes what is absent; true when the welcome gift was given now.
  static bool apply();
};
