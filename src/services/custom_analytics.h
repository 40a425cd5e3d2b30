#pragma once
// The analytics sender. Until the analytics service is wired, an event is only logged as
// "Analytics: " followed by its name (spaces turned into "_"), the line a sent event logs.

#include <string>

class CustomAnalytics {
public:
  static void eventMessage(const std::string& name);
};
