#pragma once
// A drawbridge where a road crosses a narrow canal: the canal's water between stone quay walls,
// running out both ways from the road, the bridge's two leaves over the gap, warning posts with
// flashing lamps and solid barriers on each approach, and a narrowboat that sails through,
// one end of the canal to the other, whenever the bridge lifts.

#include "content/crossings.h"
#include "driving/crossings/crossing_zone.h"
#include "platform/engine.h"
#include "platform/rendering.h"

namespace scenes {

CrossingZone& buildShipCrossing(engine::Transform* parent, const content::CrossingRecord& record);

namespace ship_models {
// The narrowboat along +z with its origin at the waterline in its middle.
platform::MeshRef narrowboatMesh();
inline constexpr float kBoatLength = 16.0f;
} // namespace ship_models

} // namespace scenes
