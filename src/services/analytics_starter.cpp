/*
 * Hands the data folder and the remote settings address to the analytics service, then sets its
 * submission switch from the player's answer; the service is initialised even when that answer is
 * no.
 */
#include "services/analytics_starter.h"

#include "platform/analytics.h"
#include "services/custom_analytics.h"

void AnalyticsStarter::StartAnalytics(bool personalisedAnalytics) {
  started = true;
  personalised = personalisedAnalytics;
  platform::AnalyticsService::Settings settings;
  settings.folder = dataFolder;
  settings.remoteSettingsUrl = remoteSettingsUrl;
  platform::AnalyticsService::initialise(settings);
  platform::AnalyticsService::setSubmissionEnabled(personalisedAnalytics);
  CustomAnalytics::isInitiated = true;
  engine::Log::info(std::string("Analytics: starting, events ") + (personalisedAnalytics ? "on" : "off"));
}
