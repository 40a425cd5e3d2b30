#pragma once
// The physics layers of the traffic: the player's vehicle ("Velora"), the AI cars ("TrafficAI")
// and the markers where a road piece's path continues into the next piece ("NextPath").

namespace traffic {

inline constexpr int kPlayerVehicleLayer = 11;
inline constexpr int kTrafficCarLayer = 12;
inline constexpr int kNextPathLayer = 13;

// Names the three layers (idempotent). AI cars do not collide with one another: they keep
// their distance by sensing, and kinematic bodies would only push each other through walls.
void defineTrafficLayers();

} // namespace traffic
