#include "services/analytics_starter.h"

void AnalyticsStarter::StartAnalytics(bool personalisedAnalytics) {
  started = true;
  personalised = personalisedAnalytics;
  engine::Log::info(std::string("Analytics: starting, personalised ") + (personalisedAnalytics ? "on" : "off"));
}
