#pragma once
// What the world looks like: road strips with lane markings and pavements, junction
// squares, raised embankments under the hill road, grass ground around the harbour water.

#include "content/road_network.h"
#include "platform/engine.h"

namespace scenes {

// Adds the world's mesh renderers under `parent`; `light` leaves out the lane markings.
void addWorldVisuals(const content::RoadNetwork& net, engine::Transform& parent, bool light);

} // namespace scenes
