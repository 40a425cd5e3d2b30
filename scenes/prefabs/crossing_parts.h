#pragma once
// Parts shared by the level crossing and the drawbridge: materials, drawn meshes, the warning
// posts with their flashing lamp pairs and barrier booms, stop lines and the traffic holds.

#include <string>
#include <vector>

#include "driving/crossings/crossing_rig.h"
#include "driving/crossings/crossing_zone.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace scenes::crossing_parts {

platform::MaterialRef mat(const char* name, platform::Color c, float glow = 0.0f);
engine::GameObject& draw(engine::Transform& parent, const char* name, platform::MeshRef mesh,
                         std::vector<platform::MaterialRef> materials, engine::Vec3 localPosition = {0, 0, 0},
                         float yaw = 0);

// The crossing's frame: +z along the road, +x to the road's right, the centre where the track
// or canal meets the road's centre line. For each side of approach (-1: coming along +z from
// z < 0; +1: coming along -z) it builds, on the driver's right: a post with a sign, a pair of
// red lamps and a boom across the entering lane (solid while down), the stop line, and the
// traffic hold on the lane.
struct Approach {
  engine::Ref<engine::GameObject> post;
  CrossingRig::Boom boom;
  CrossingRig::LampPair lamps;
  engine::Ref<RedLightStatus> hold;
  engine::Ref<engine::Collider> wall; // solid while the train or ship passes
};
Approach buildApproach(engine::Transform& root, const CrossingZone& zone, float side, const std::string& signText);

} // namespace scenes::crossing_parts
