/*
 * Gives two physics layer numbers their names, one call for each.
 */
#include "driving/driving_layers.h"

#include "platform/engine.h"

namespace driving {

void defineDrivingLayers() {
  engine::LayerMask::define(kWaypointsLayer, "Waypoints");
  engine::LayerMask::define(kCameraOcclusionLayer, "CameraOcclusion");
}

} // namespace driving
