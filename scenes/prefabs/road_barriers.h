#pragma once
// Guard rails along the edges of raised roads (the hill road's embankments): a solid rail on
// each side wherever the road stands above the ground, so a vehicle that runs wide at a bend is
// held on the road instead of dropping down the slope.

#include <vector>

#include "content/road_network.h"
#include "platform/engine.h"

namespace scenes {

// One straight length of rail, from a to b along the top of the road's edge.
struct BarrierRail {
  engine::Vec3 a, b;
};

inline constexpr float kBarrierRaisedHeight = 1.0f; // a stretch this high above ground gets rails
inline constexpr float kBarrierEdgeGap = 0.6f;      // from the road's edge out to the rail
inline constexpr float kBarrierHeight = 1.1f;
inline constexpr float kBarrierBlockLength = 6.0f; // the longest solid block of a rail

// The rails of the whole network, both sides of every raised stretch. Consecutive lengths
// meet at mitred corners, so bends leave neither gaps nor overlaps.
std::vector<BarrierRail> barrierRails(const content::RoadNetwork& net);

// "RoadBarriers" in the scene being built: one solid, drawn rail per length.
engine::GameObject& buildRoadBarriers(const content::RoadNetwork& net);

} // namespace scenes
