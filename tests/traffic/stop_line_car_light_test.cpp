// The traffic's own cars (the car template, its sensing running with a player in the scene)
// at a stop line: held at red however long the line stays red, easing back up to speed at green.

#include <gtest/gtest.h>

#include "traffic_fixture.h"
#include "traffic_light_test_support.h"

namespace {

using engine::Vec3;
using traffic_testing::kGameplayScene;
using traffic_testing::TrafficTest;

constexpr float kLineZ = 60.0f;

class TemplateCarAtStopLineTest : public TrafficTest {
protected:
  TemplateCarAtStopLineTest() {
    enterScene(kGameplayScene);
    // Off the road, so the car's rays never meet it; with a player the car senses every frame.
    makePlayer({80, 0, -80});
    line = &traffic_test::makeStopLine("StopLine", {0, 0, kLineZ});
    line->enableRed();
    platform::WaypointPath& lane = makePath("Lane", 40, {0, 0, -10}, 10);
    car = &makeCar({0, 0, 0});
    car->refSplineScrpt->path = &lane;
    car->refSplineScrpt->startWaypoint = 1;
    car->refSplineScrpt->moveToPathFirst = true;
    frames(1);
  }
  platform::PathWalker& walker() const { return *car->refSplineScrpt; }
  float z() const { return car->transform().position().z; }

  RedLightStatus* line = nullptr;
  CarAiController* car = nullptr;
};

TEST_F(TemplateCarAtStopLineTest, TheCarStaysHeldWhileItsSensingRunsAndSpeedsUpAtGreen) {
  seconds(12);
  ASSERT_TRUE(walker().paused());
  ASSERT_EQ(line->stopedVehivleList.size(), 1u);
  const float heldAt = z();
  EXPECT_LT(heldAt, kLineZ);
  EXPECT_GT(heldAt, kLineZ - 6.0f);
  seconds(10);
  EXPECT_FLOAT_EQ(z(), heldAt) << "nothing ahead must not release a car held at red";

  // Crept up to the line slowly: green sets it easing back to its cruising speed.
  walker().speed = 3.0f;
  line->enableGreen();
  seconds(4);
  EXPECT_FALSE(walker().paused());
  EXPECT_GT(z(), kLineZ + 2.0f);
  EXPECT_GT(walker().speed, 3.5f);
  EXPECT_LE(walker().speed, static_cast<float>(car->mySpeedSetAtStart));
}

TEST_F(TemplateCarAtStopLineTest, ACarNeverReleasedGoesOnAfterTheHoldTimeAndSensesAgain) {
  line->holdSecondsWithoutJunction = 8.0f;
  for (int i = 0; i < 1000 && !walker().paused(); ++i) frames(1);
  ASSERT_TRUE(walker().paused());
  seconds(7.8);
  EXPECT_TRUE(walker().paused());
  seconds(0.4);
  EXPECT_FALSE(walker().paused());
  EXPECT_TRUE(car->startChecking) << "its forward sensing is back on";
}

} // namespace
