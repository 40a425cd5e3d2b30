#pragma once
// Physics layers of the player-vehicle helpers: the traffic request markers ahead of the
// endless road, and the see-through volume between the chase camera and the vehicle.

namespace driving {

inline constexpr int kWaypointsLayer = 20;
inline constexpr int kCameraOcclusionLayer = 21;

// Names the layers (idempotent).
void defineDrivingLayers();

} // namespace driving
