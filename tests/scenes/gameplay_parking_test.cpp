// Parking levels in the real gameplay scene: the level flow sets them up (chances from the
// record, no minimap, the chase camera's occlusion and orbit reset off, the mode's spot placed
// in its lot), the vehicle's collision reporter is wired to the parking count, a parked car
// touched by the vehicle uses a chance and gets a marker, the top-down picture shows near the
// spot, and a simple spot clears the level.

#include <gtest/gtest.h>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "core/game_controller_script.h"
#include "core/level_controller.h"
#include "core/pref_keys.h"
#include "driving/hit_detect.h"
#include "modes/parking_camera_system.h"
#include "modes/parking_final_destination.h"
#include "modes/parking_level_manager.h"
#include "modes/parking_precision_final_destination.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "support/gameplay_fixture.h"

using namespace engine;
using State = GameControllerScript::GameState;

namespace {

class GameplayParkingTest : public testing_support::GameplaySceneFixture {
protected:
  static const content::LevelRecord& record(int level) {
    static const content::LevelList list = content::loadLevelList(content::contentPath("levels/levels.json"));
    return list.levels.at(static_cast<size_t>(level));
  }
  static Vec3 at(const content::Pose& p) { return {p.position[0], p.position[1], p.position[2]}; }
};

// Per parking mode: which spot the level opens and which stays away.
TEST_F(GameplayParkingTest, TheLevelFlowSetsUpEachParkingModeFromItsRecord) {
  struct Case {
    int level;
    const char* open;
    const char* closed;
  };
  const Case cases[] = {{40, "LevelCompleteParkingPrecision", "LevelCompleteParking"},
                        {50, "LevelCompleteParking", "LevelCompleteParkingPrecision"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GameControllerScript& gc = play(c.level);
    ParkingLevelManager& m = *gc.parkingLevelManager;
    EXPECT_TRUE(m.isParkingMode);
    EXPECT_EQ(m.totalHits, record(c.level).hitsAllowed);
    EXPECT_EQ(m.chancesText->text, parkingChancesText(record(c.level).hitsAllowed, 0));
    EXPECT_TRUE(m.parkingCanvas->activeInHierarchy());
    EXPECT_FALSE(gc.minimap->activeSelf());
    auto* chase = gc.cameraObj->getComponent<VehicleChaseCamera>();
    EXPECT_FALSE(chase->useOcclusion);
    EXPECT_FALSE(chase->useOrbitReset);
    GameObject* open = GameObject::find(c.open);
    ASSERT_NE(open, nullptr);
    EXPECT_LT(distance(open->transform().position(), at(record(c.level).destinationPoint)), 0.01f);
    EXPECT_EQ(GameObject::find(c.closed), nullptr) << "the other spot stays switched off";
    auto* reporter = VehiclePhysics::playerVehicle()->getComponent<hitDetect>();
    ASSERT_NE(reporter, nullptr);
    EXPECT_EQ(reporter->parkingLevelManager.get(), &m);
    EXPECT_EQ(reporter->GamecontrollerScript.get(), &gc);
  }
}

TEST_F(GameplayParkingTest, ACareerLevelKeepsTheParkingHudAway) {
  GameControllerScript& gc = play(0);
  EXPECT_FALSE(gc.parkingLevelManager->isParkingMode);
  EXPECT_FALSE(gc.parkingLevelManager->parkingCanvas->activeInHierarchy());
}

// The vehicle is put against a parked car of its lot: the touch uses one chance, however long
// it lasts, and marks the car.
TEST_F(GameplayParkingTest, TouchingAParkedCarUsesAChanceAndMarksIt) {
  GameControllerScript& gc = play(51);
  ParkingLevelManager& m = *gc.parkingLevelManager;
  VehiclePhysics& v = *VehiclePhysics::playerVehicle();
  // The nearest parked car to the spot.
  const Vec3 spot = at(record(51).destinationPoint);
  Collider* target = nullptr;
  for (GameObject* car : {GameObject::find("ParkingLots")}) {
    ASSERT_NE(car, nullptr);
    for (auto* c : car->getComponentsInChildren<BoxCollider>())
      if (c->gameObject().name() == "Model" || c->gameObject().name() == "ParkedCar")
        if (!target || distance(c->transform().position(), spot) < distance(target->transform().position(), spot))
          target = c;
  }
  ASSERT_NE(target, nullptr);
  const Vec3 carAt = target->transform().position();
  // Alongside the car, nose towards it, and pushed into it.
  v.moveTo(carAt + Vec3(-6, 0.3f, 0), quatFromEuler({0, 90, 0}));
  gc.StartEngineNow();
  seconds(1.5);
  for (int i = 0; i < 150 && m.hitsCount == 0; ++i) {
    v.setThrottleInput(0.6f);
    frames(1);
  }
  v.setThrottleInput(0);
  EXPECT_EQ(m.hitsCount, 1);
  EXPECT_EQ(m.chancesText->text, parkingChancesText(m.totalHits, 1));
  ASSERT_EQ(m.hitMarkers().size(), 1u);
  EXPECT_LT(distance(m.hitMarkers()[0]->transform().position(), carAt), 4.0f);
  seconds(1.5);
  EXPECT_EQ(m.hitsCount, 1) << "the same car counts once";
}

TEST_F(GameplayParkingTest, DrivingOntoTheSimpleSpotClearsTheLevel) {
  GameControllerScript& gc = play(50);
  auto* spot = GameObject::find("LevelCompleteParking")->getComponent<ParkingFinalDestination>();
  VehiclePhysics& v = *VehiclePhysics::playerVehicle();
  const content::Pose& d = record(50).destinationPoint;
  v.moveTo(at(d) + Vec3(0, 0.3f, 0), quatFromEuler({0, d.yaw, 0}));
  seconds(0.5);
  EXPECT_TRUE(spot->reached);
  EXPECT_TRUE(gc.parkingLevelManager->waitingForLevelComplete);
  seconds(4.0);
  EXPECT_EQ(gc.currentState, State::isLevelClear);
}

// Near the precision spot the top-down picture shows; inside it the picture is pinned on.
// A low-end device never shows it and still parks.
TEST_F(GameplayParkingTest, TheTopDownPictureShowsNearTheSpotExceptOnLowEndDevices) {
  for (bool lowEnd : {false, true}) {
    SCOPED_TRACE(lowEnd);
    store.setInt(PrefKeys::kLowEnd, lowEnd ? 1 : 0);
    GameControllerScript& gc = play(40);
    ParkingCameraSystem& cams = *gc.parkingLevelManager->cameraSystem;
    seconds(1.0);
    EXPECT_TRUE(cams.inititated);
    EXPECT_FALSE(cams.showing());
    VehiclePhysics& v = *VehiclePhysics::playerVehicle();
    const content::Pose& d = record(40).destinationPoint;
    v.moveTo(at(d) + Vec3(0, 0.3f, 0), quatFromEuler({0, d.yaw, 0}));
    seconds(0.5);
    EXPECT_EQ(cams.showing(), !lowEnd);
    auto* spot = GameObject::find("LevelCompleteParkingPrecision")->getComponent<ParkingPrecisionFinalDestination>();
    seconds(2.0);
    EXPECT_TRUE(spot->reached);
  }
}

// The multi-storey lot's ramp: climbing from its foot asks to drive upstairs, heading down from
// the deck asks to drive downstairs; a vehicle arriving on the deck from the ramp is not told
// to go back down.
TEST_F(GameplayParkingTest, TheRampsPromptTheWayUpAndTheWayDown) {
  GameControllerScript& gc = play(49);
  GameObject* foot = GameObject::find("RampFoot");
  GameObject* top = GameObject::find("RampTop");
  ASSERT_TRUE(foot && top);
  GameObject& prompt = gc.hudPanel->transform().findDeep("DriveYAxis")->gameObject();
  auto* text = prompt.transform().find("Text")->gameObject().getComponent<platform::Text>();
  VehiclePhysics& v = *VehiclePhysics::playerVehicle();
  const float up = foot->transform().eulerAngles().y;
  struct Step {
    GameObject* volume;
    float yaw;
    bool shown;
    const char* says;
  };
  const Step steps[] = {
      {foot, up, true, "Drive Upstairs"},
      {top, up, false, ""},
      {top, up + 180, true, "Drive Downstairs"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.volume->name() + " at " + std::to_string(s.yaw));
    v.moveTo(Vec3(0, 200, 0), quatFromEuler({0, s.yaw, 0})); // away from every volume first
    seconds(0.2);
    EXPECT_FALSE(prompt.activeSelf());
    v.moveTo(s.volume->transform().position() + Vec3(0, 0.4f, 0), quatFromEuler({0, s.yaw, 0}));
    seconds(0.2);
    EXPECT_EQ(prompt.activeSelf(), s.shown);
    if (s.shown) {
      EXPECT_EQ(text->text, s.says);
    }
  }
}

} // namespace
