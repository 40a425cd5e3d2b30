/*
 * Turns game events into calls on the analytics service and reads the stored consent. Both senders
 * take the error text from a failed call and pass it to one shared reporter, but only while
 * submission is on.
 */
#include "services/custom_analytics.h"

#include <algorithm>

#include "platform/analytics.h"
#include "platform/engine/log.h"
#include "platform/preference_store.h"

namespace {
// A failing event file is said once, not at every event.
void reportOnce(const std::string& error) {
  // Only the last text is kept, so two errors that alternate are logged each time.
  static std::string last;
  if (error == last) return;
  last = error;
  engine::Log::warning("Analytics: Error in Analytics: " + error);
}
} // namespace

void CustomAnalytics::eventMessage(const std::string& name) {
  std::string event = name;
  std::replace(event.begin(), event.end(), ' ', '_');
  std::string error;
  // Without consent the service submits nothing: that is the player's choice, not an error.
  if (!platform::AnalyticsService::sendDesignEvent(event, &error) && platform::AnalyticsService::submissionEnabled())
    reportOnce(error);
  engine::Log::debug("Analytics: " + event);
}

void CustomAnalytics::LevelProgression(int level, int status) {
  using P = platform::AnalyticsService::Progression;
  // A status of 2 gives Fail; a value outside 0 to 2 is sent as Undefined rather than dropped.
  const P state = status == STARTED_LEVEL     ? P::Start
                  : status == COMPLETED_LEVEL ? P::Complete
                  : status == FAILED_LEVEL    ? P::Fail
                                              : P::Undefined;
  std::string error;
  if (!platform::AnalyticsService::sendProgressionEvent(state, std::to_string(level), &error) &&
      platform::AnalyticsService::submissionEnabled())
    reportOnce(error);
}

int CustomAnalytics::getConsentValue() {
  // A cached value of 1 or less, the initial -1 included, is read again at each call; once 2 or
  // more is cached, the store is no longer consulted.
  if (ConsentValue <= 1) ConsentValue = platform::PreferenceStore::instance().getInt("ConsentValue", 0);
  return ConsentValue;
}
