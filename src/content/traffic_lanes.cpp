#include "content/traffic_lanes.h"

namespace content {

// Filled in with the lane builder.
TrafficLanes buildTrafficLanes(const RoadNetwork& /*network*/) { return {}; }

} // namespace content
