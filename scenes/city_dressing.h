#pragma once
// Buildings and trees in the city blocks between the roads, with colliders, so the city looks
// and feels like one.

#include "content/road_network.h"

namespace scenes {

// `sparse` places about a third of the buildings (the lighter gameplay scene).
void dressCity(const content::RoadNetwork& net, bool sparse);

} // namespace scenes
