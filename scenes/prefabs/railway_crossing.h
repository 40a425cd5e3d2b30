#pragma once
// A railway level crossing on a road: the track (ballast, sleepers and rails) running out both
// ways to a train shed, warning posts with flashing lamp pairs and barriers on each approach,
// and a train (a locomotive and three carriages) that comes out of one shed, crosses the road
// and goes into the other whenever the crossing closes.

#include "content/crossings.h"
#include "driving/crossings/crossing_zone.h"
#include "platform/engine.h"
#include "platform/rendering.h"

namespace scenes {

CrossingZone& buildRailwayCrossing(engine::Transform* parent, const content::CrossingRecord& record);

namespace train_models {
// A locomotive and a carriage, each along +z with its origin on the rails at its middle.
platform::MeshRef locomotiveMesh();
platform::MeshRef carriageMesh();
inline constexpr float kLocomotiveLength = 16.0f;
inline constexpr float kCarriageLength = 14.0f;
inline constexpr float kCoupling = 1.0f;
} // namespace train_models

} // namespace scenes
