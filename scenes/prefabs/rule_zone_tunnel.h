#pragma once
// A road tunnel: portal facades at both ends, walls and a roof over the road, lamps along the
// ceiling and a shaded road inside. Built along a headlights zone, in the zone's frame.

#include "platform/engine.h"

namespace scenes {

// `entry` is the road's centre at the first portal, `yaw` along the road, `length` to the
// second portal, `halfWidth` the road's half width.
engine::GameObject& buildTunnel(engine::Transform& parent, engine::Vec3 entry, float yaw, float length,
                                float halfWidth);

} // namespace scenes
