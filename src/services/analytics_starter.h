#pragma once
// Starts the analytics service once the player has answered the consent question: events are
// submitted only when the player agreed to personalised use of data.

#include <string>

#include "platform/engine.h"

class AnalyticsStarter : public engine::Behaviour {
public:
  // Where remote settings come from (the build's setting or --remote-settings; empty: none).
  // Left empty when the game runs offline.
  static inline std::string remoteSettingsUrl;
  // Where the event file and the settings copy go (the game's data folder; empty in tests and
  // tools: nothing is written).
  static inline std::string dataFolder;

  bool started = false;
  bool personalised = false;

  void StartAnalytics(bool personalisedAnalytics);
};
