#pragma once
// Road signs beside the road: a grey post with a plate whose face and symbol are sprites of
// the icon atlas (a white disc under a red prohibition rim, a blue square under a white symbol,
// the white give-way triangle under its red rim). The plate faces drivers travelling along the
// sign's yaw.

#include <string>

#include "driving/rule_zone_advice.h"
#include "platform/engine.h"
#include "platform/rendering.h"

namespace scenes {

struct RoadSignLook {
  std::string face = "Circle"; // the plate's shape, drawn in faceColor
  platform::Color faceColor = platform::colors::white;
  std::string symbol; // drawn over the face in symbolColor
  platform::Color symbolColor = platform::colors::white;
  std::string caption; // a small text panel under the plate ("TUNNEL"), empty for none
};

// The sign that announces a rule zone of that kind; `indicate` picks the turn arrow.
RoadSignLook signForZone(RuleZoneKind kind, int indicate = 0);

// A sign standing at `position` (its foot), its plate towards drivers heading along `yaw`.
engine::GameObject& buildRoadSign(engine::Transform& parent, const std::string& name, engine::Vec3 position, float yaw,
                                  const RoadSignLook& look);

} // namespace scenes
