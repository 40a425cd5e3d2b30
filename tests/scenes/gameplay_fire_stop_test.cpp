// The fire truck's fire stops: the truck halts at the stop, its roof cannon turns to the kerb
// and sprays water on the timeline while the stop holds it, and the fire goes out.

#include <gtest/gtest.h>

#include "core/event_components.h"
#include "driving/fill_tank_controller.h"
#include "driving/refuel_canvas.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/timeline.h"
#include "platform/vehicle_physics.h"
#include "route/bus_stop_parking.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

class GameplayFireStopTest : public testing_support::GameplaySceneFixture {};

// Times counted from the trigger: at 1.2 s the cannon has turned and sprays, at 3.2 s spray and
// flames are off, at 4.2 s the sequence is over, the cannon is back at rest and the truck is
// released.
TEST_F(GameplayFireStopTest, TheTruckSpraysWaterAtItsFireStopAndTheFireGoesOut) {
  play(5);
  VehiclePhysics* truck = VehiclePhysics::playerVehicle();
  ASSERT_NE(truck, nullptr);
  Transform* cannon = truck->transform().find("WaterCannon");
  ASSERT_NE(cannon, nullptr);
  auto* director = cannon->gameObject().getComponent<platform::TimelineSequencer>();
  auto* spray = cannon->gameObject().getComponentInChildren<platform::ParticleSystem>();
  ASSERT_NE(director, nullptr);
  ASSERT_NE(spray, nullptr);
  // Both must be idle before the stop is entered, or the later checks could pass without the stop
  // having started anything.
  EXPECT_FALSE(director->isPlaying());
  EXPECT_FALSE(spray->isPlaying());

  GameObject* stopObj = GameObject::find("FireStop_west-market");
  ASSERT_NE(stopObj, nullptr) << "the level's fire stop is open";
  auto* stop = stopObj->getComponent<BusStopParking>();
  auto* flames =
      stopObj->transform().find("BurningKiosk")->gameObject().getComponentInChildren<platform::ParticleSystem>();
  ASSERT_NE(flames, nullptr);
  EXPECT_TRUE(flames->isPlaying());

  // The trigger is called by hand with the truck's own collider, so the test needs no drive to the
  // stop.
  stop->onTriggerEnter(*truck->gameObject().getComponentInChildren<BoxCollider>());
  EXPECT_TRUE(director->isPlaying());
  seconds(1.2);
  EXPECT_TRUE(spray->isPlaying());
  EXPECT_GT(spray->particleCount(), 0) << "water in the air";
  EXPECT_NEAR(cannon->localEulerAngles().y, 90.0f, 1.0f) << "turned to the kerb";
  seconds(2.0);
  EXPECT_FALSE(spray->isPlaying());
  EXPECT_FALSE(flames->isPlaying()) << "the fire is out";
  seconds(1.0);
  EXPECT_FALSE(director->isPlaying());
  EXPECT_NEAR(cannon->localEulerAngles().y, 0.0f, 1.0f) << "back at rest";
  EXPECT_FALSE(truck->rigidbody()->isKinematic()) << "the stop gave the truck back";
}

TEST_F(GameplayFireStopTest, FireStopsAndLayByPumpsOpenOnlyInTheirLevel) {
  struct Case {
    int level;
    const char* path;
    bool open;
  };
  // Each place appears twice, first in a level where it must be absent and then in one that opens
  // it, so a path that is simply misspelt fails its second row.
  const std::vector<Case> cases = {
      {0, "FireStop_west-market", false},        {5, "FireStop_west-market", true},
      {0, "FuelStation_westbound-layby", false}, {13, "FuelStation_westbound-layby", true},
      {5, "Hydrant_east-depot", false},          {38, "Hydrant_east-depot", true},
  };
  for (const Case& c : cases) {
    play(c.level);
    EXPECT_EQ(GameObject::find(c.path) != nullptr, c.open) << c.path << " in level " << c.level;
  }
}

// One second of holding fills about 0.25, so the remaining 0.75 takes three more: the task still
// runs after 1 s on the button and is done after 3.5 s.
TEST_F(GameplayFireStopTest, AHydrantHoldsTheTruckUntilItsTankIsFilled) {
  play(38);
  VehiclePhysics* truck = VehiclePhysics::playerVehicle();
  ASSERT_NE(truck, nullptr);
  GameObject* hydrant = GameObject::find("Hydrant_east-depot");
  ASSERT_NE(hydrant, nullptr);
  auto* task = hydrant->getComponent<FillTankController>();
  auto* enter = hydrant->getComponent<OnPlayerTriggerEvent>();
  ASSERT_TRUE(task && enter);
  ASSERT_TRUE(task->controllerCanvas) << "the scene's hold-to-fill panel serves it";
  RefuelCanvas& canvas = *task->controllerCanvas;
  auto& body = *truck->gameObject().getComponentInChildren<BoxCollider>();

  enter->onTriggerEnter(body);
  frames(1);
  EXPECT_TRUE(canvas.controllerCanvas->activeSelf());
  EXPECT_TRUE(truck->rigidbody()->isKinematic());
  // Held on the keyboard for a second, then on the button.
  Input::setKey(KeyCode::F, true);
  seconds(1.0);
  Input::setKey(KeyCode::F, false);
  // The key's release gets two frames before the bar is read, so byKey is the level at which it
  // has to stand.
  frames(2);
  const float byKey = task->fillImage->fillAmount();
  EXPECT_NEAR(byKey, 0.25f, 0.03f);
  seconds(1.0);
  EXPECT_FLOAT_EQ(task->fillImage->fillAmount(), byKey) << "released: the bar stands";
  // Only onDown is invoked, with no onUp, so the button counts as held through both waits below.
  canvas.refuelButton->onDown.invoke();
  seconds(1.0);
  EXPECT_TRUE(task->isInitiated);
  EXPECT_TRUE(task->fillingVFX->isPlaying()) << "water runs from the hydrant";
  seconds(2.5);
  EXPECT_FALSE(task->isInitiated);
  EXPECT_FALSE(canvas.controllerCanvas->activeSelf());
  EXPECT_FALSE(truck->rigidbody()->isKinematic()) << "drives on with a full tank";

  // Entering again after completion must not reopen the panel; the frame gives it the chance to
  // appear.
  enter->onTriggerEnter(body);
  frames(1);
  EXPECT_FALSE(canvas.controllerCanvas->activeSelf()) << "one fill per level";
}

} // namespace
