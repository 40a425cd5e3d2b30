#pragma once
// The hill road's two pushes on the player's vehicle: a crosswind gust across the exposed
// stretch half-way up (the guard rails hold a bus it catches), and a row of bumper blocks
// along the far edge of the hill-top station that throws a vehicle driving into them back
// onto the plaza instead of letting it climb them.

#include "content/road_network.h"
#include "platform/engine.h"

namespace scenes {

inline constexpr const char* kGustRoad = "k2-k3";           // the exposed stretch
inline constexpr const char* kHillTopArea = "hill-station"; // the plaza the road ends on
inline constexpr float kGustForce = 400000.0f;              // newtons, across the road, for one step
inline constexpr int kBumperBlocks = 6;

// "HillRoadPushes" in the scene being built; nothing when the network has neither the
// stretch nor the plaza.
engine::GameObject& buildHillRoadPushes(const content::RoadNetwork& net);

} // namespace scenes
