#include "services/custom_analytics.h"

#include <algorithm>

#include "platform/engine/log.h"

void CustomAnalytics::eventMessage(const std::string& name) {
  std::string event = name;
  std::replace(event.begin(), event.end(), ' ', '_');
  engine::Log::debug("Analytics: " + event);
}
