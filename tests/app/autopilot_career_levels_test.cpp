// The career's levels as the autopilot and the player meet them: each level has a route of its
// own, each level's hint fits the vehicle it is played with, and each checkpoint gate
// stands on the level's lane in driving order, so driving the lane passes every gate.

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/road_network.h"
#include "content/route_path.h"

namespace {

enum class Vehicle { Bus, SchoolBus, FireTruck, Boat, Truck };

// The vehicle the gameplay scene gives a level (the old-truck levels come first).
Vehicle vehicleOf(const content::LevelRecord& l) {
  if (l.index >= 20 && l.index <= 35) return Vehicle::Truck;
  if (l.isKidsLevel) return Vehicle::SchoolBus;
  if (l.isFireTruckLevel) return Vehicle::FireTruck;
  if (l.instanBoadAtStart) return Vehicle::Boat;
  return Vehicle::Bus;
}

bool mentions(const std::string& text, const char* word) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find(word) != std::string::npos;
}

// The career's records of the level list (the parking levels after them drive no route).
content::LevelList careerOnly(content::LevelList list) {
  std::erase_if(list.levels, [](const content::LevelRecord& l) { return l.modeName != "Career"; });
  return list;
}

class CareerLevelsTest : public testing::Test {
protected:
  const content::RoadNetwork net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const content::LevelList list = careerOnly(content::loadLevelList(content::contentPath("levels/levels.json")));
};

TEST_F(CareerLevelsTest, EveryLevelDrivesARouteOfItsOwn) {
  for (size_t i = 0; i < list.levels.size(); ++i)
    for (size_t j = i + 1; j < list.levels.size(); ++j) {
      EXPECT_NE(list.levels[i].route, list.levels[j].route) << "levels " << i << " and " << j;
    }
}

TEST_F(CareerLevelsTest, EveryHintFitsTheLevelsVehicle) {
  for (const auto& l : list.levels) {
    const std::string& hint = l.MsgToShowAfterEngineStart;
    const Vehicle v = vehicleOf(l);
    // Only buses carry passengers; a boat has no indicators and meets no traffic lights.
    if (v == Vehicle::Truck || v == Vehicle::FireTruck || v == Vehicle::Boat) {
      EXPECT_FALSE(mentions(hint, "passenger")) << "level " << l.index << ": " << hint;
    }
    if (v == Vehicle::Boat) {
      EXPECT_FALSE(mentions(hint, "indicator")) << "level " << l.index << ": " << hint;
      EXPECT_FALSE(mentions(hint, "traffic light")) << "level " << l.index << ": " << hint;
      EXPECT_FALSE(mentions(hint, "fuel")) << "level " << l.index << ": " << hint;
    }
  }
}

TEST_F(CareerLevelsTest, EveryGateStandsOnTheLaneInDrivingOrder) {
  for (const auto& l : list.levels) {
    SCOPED_TRACE("level " + std::to_string(l.index));
    const auto lane = content::routeLane(net, l.route);
    ASSERT_GE(lane.size(), 2u);
    // Where along the lane (metres) a point lies, and how far off it.
    auto place = [&lane](const std::array<float, 3>& p, float& along) {
      float best = 1e9f, walked = 0.0f;
      for (size_t i = 1; i < lane.size(); ++i) {
        const auto& a = lane[i - 1].position;
        const auto& b = lane[i].position;
        const float dx = b[0] - a[0], dz = b[2] - a[2];
        const float len = std::hypot(dx, dz);
        const float t = len > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[2] - a[2]) * dz) / (len * len), 0.0f, 1.0f) : 0;
        const float d = std::hypot(p[0] - (a[0] + dx * t), p[2] - (a[2] + dz * t));
        if (d < best) best = d, along = walked + t * len;
        walked += len;
      }
      return best;
    };
    float previous = -1.0f, along = 0.0f;
    EXPECT_LT(place(l.instantiationPoint.position, previous), 3.0f) << "the start";
    for (size_t k = 0; k < l.checkpoints.size(); ++k) {
      EXPECT_LT(place(l.checkpoints[k].pose.position, along), 3.0f) << "gate " << k + 1;
      EXPECT_GT(along, previous) << "gate " << k + 1 << " comes after the one before";
      previous = along;
    }
    EXPECT_LT(place(l.destinationPoint.position, along), 3.0f) << "the destination";
    EXPECT_GT(along, previous) << "the destination comes last";
  }
}

} // namespace
