#pragma once
// How fast the autopilot may go among the traffic: it keeps a gap it can stop in behind the car
// ahead, stops at a stop line that holds (unless it is already too close to stop), waits behind
// a car queued at a red light the same way, and before turning left across the oncoming lane it
// waits at the junction's edge while an oncoming car comes. Pure arithmetic on what the pilot
// sees, so it is tested on the simple car model.

#include <limits>
#include <optional>
#include <vector>

#include "app/autopilot/pursuit_controller.h"

namespace autopilot {

struct TrafficView {
  // From the vehicle's front: to the back of the nearest car ahead in its lane, and its speed.
  std::optional<float> leadGap;
  float leadSpeedKmh = 0.0f;
  // From the vehicle's front to the nearest stop line ahead across its lane that holds now.
  std::optional<float> holdingLine;
  // From the vehicle's front to the edge of a junction where the route turns left, and whether
  // an oncoming car is near enough there to cut across.
  std::optional<float> leftTurnEdge;
  bool oncomingTraffic = false;
};

struct CautionSettings {
  float standstillGap = 3.5f; // metres kept to the car ahead when both stand
  float comfortDecel = 1.8f;  // m/s², what the planned stops use
  float hardestDecel = 4.0f;  // m/s²: a stop line nearer than this allows is driven through
  float lineMargin = 1.5f;    // metres kept before a stop line
  float committedKmh = 20.0f; // slower than this it can always stop, however close
};

inline constexpr float kNoSpeedCap = std::numeric_limits<float>::infinity();

// The highest speed (km/h) the traffic allows now; kNoSpeedCap with nothing in the way.
float trafficSpeedCap(const TrafficView& view, float speedKmh, const CautionSettings& s = {});

// The next corner of the lane line, within `horizon` metres ahead of `position` from segment
// `segment` on, that turns left by more than `minTurn` degrees: its distance along the line and
// the headings before and after it.
struct LineTurn {
  float distance = 0.0f;
  engine::Vec3 corner{0, 0, 0};
  engine::Vec3 headingIn{0, 0, 1};
};
std::optional<LineTurn> nextLeftTurn(const std::vector<PathPoint>& line, size_t segment, const engine::Vec3& position,
                                     float horizon, float minTurn = 45.0f);

} // namespace autopilot
