// The HUD's signal mirror: it shows the head of the approach the player's vehicle is driving up
// to, lit as that head is, and hides once no approach lies ahead.

#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "support/engine_test.h"
#include "support/gameplay_fixture.h"
#include "traffic/signal_ahead_mirror.h"
#include "traffic/traffic_light_system.h"
#include "traffic/traffic_light_ui.h"

using namespace engine;

namespace {

class SignalAheadChoice : public testing_support::EngineTest {};

TEST_F(SignalAheadChoice, TheNearestAlignedApproachAheadWithinReach) {
  auto& mirror = GameObject::create("Mirror").addComponent<SignalAheadMirror>();
  // Two lines on one northbound street, 40 m apart, and one westbound line beside them.
  mirror.approaches = {
      {{0, 0, 50}, {0, 0, 1}, 4, {}}, {{0, 0, 90}, {0, 0, 1}, 4, {}}, {{30, 0, 40}, {-1, 0, 0}, 4, {}}};
  struct Case {
    const char* what;
    Vec3 at, facing;
    int expected;
  } cases[] = {
      {"driving up to the first line", {0, 0, 10}, {0, 0, 1}, 0},
      {"past the first line, up to the second", {0, 0, 60}, {0, 0, 1}, 1},
      {"further back than the reach", {0, 0, -30}, {0, 0, 1}, -1},
      {"in the lane beside, within the half width and a metre", {4.5f, 0, 10}, {0, 0, 1}, 0},
      {"on the next street over", {8, 0, 10}, {0, 0, 1}, -1},
      {"driving away from the line", {0, 0, 10}, {0, 0, -1}, -1},
      {"crossing at right angles", {0, 0, 10}, {1, 0, 0}, -1},
      {"westbound towards the side line", {60, 0, 41}, {-1, 0, 0}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(mirror.approachAhead(c.at, c.facing), c.expected) << c.what;
}

class SignalMirrorInPlay : public testing_support::GameplaySceneFixture {};

TEST_F(SignalMirrorInPlay, ShowsTheHeadAheadLitAsItIsAndHidesPastIt) {
  play(1); // a city level with its traffic and signals
  TrafficLightUI* ui = TrafficLightUI::hud.get();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->trafficLightUIPanel);
  auto mirrors = findObjectsOfType<SignalAheadMirror>();
  ASSERT_EQ(mirrors.size(), 1u);
  const SignalAheadMirror& chooser = *mirrors.front();
  ASSERT_FALSE(chooser.approaches.empty());
  const SignalAheadMirror::Approach& a = chooser.approaches.front();
  ASSERT_TRUE(a.head);

  VehiclePhysics* bus = VehiclePhysics::playerVehicle();
  ASSERT_NE(bus, nullptr);
  bus->rigidbody()->setKinematic(true);
  const Quat facing = lookRotation(a.heading);
  bus->moveTo(a.stopLine - a.heading * 30.0f + Vec3(0, 1.5f, 0), facing);
  for (int sample = 0; sample < 3; ++sample) {
    seconds(0.5);
    EXPECT_EQ(chooser.shownApproach(), 0);
    ASSERT_TRUE(ui->trafficLightUIPanel->activeSelf());
    const TrafficLightSystem& head = *a.head;
    const bool lit[] = {ui->redLight->activeSelf(), ui->yellowLight->activeSelf(), ui->greenLight->activeSelf()};
    EXPECT_EQ(lit[0] + lit[1] + lit[2], 1) << "exactly one lamp of the mirror is lit";
    const int expected = head.redLightBool ? 0 : head.yellowLightBool ? 1 : head.greenLightBool ? 2 : -1;
    ASSERT_GE(expected, 0) << "the head shows no colour";
    EXPECT_TRUE(lit[expected]) << "lamp " << expected;
    seconds(4.0); // the head moves on through its phases
  }

  bus->moveTo(a.stopLine + a.heading * 40.0f + Vec3(0, 1.5f, 0), lookRotation(-a.heading));
  seconds(0.5);
  EXPECT_FALSE(ui->trafficLightUIPanel->activeSelf());
}

} // namespace
