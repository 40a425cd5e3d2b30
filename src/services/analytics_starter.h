#pragma once
// Starts the analytics services once the player has answered the consent question. Until an
// analytics back end exists it records the start and the choice it was given.

#include "platform/engine.h"

class AnalyticsStarter : public engine::Behaviour {
public:
  bool started = false;
  bool personalised = false;

  void StartAnalytics(bool personalisedAnalytics);
};
