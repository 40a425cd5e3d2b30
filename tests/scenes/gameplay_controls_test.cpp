// The bus controls as the player reaches them in the gameplay scene: lamps on the bus model,
// the dashboard icons, the gear lever, cruise and nitrous from the keyboard and controller.

#include <gtest/gtest.h>

#include "core/game_controller_script.h"
#include "core/points_controller.h"
#include "core/pref_keys.h"
#include "core/progress_manager.h"
#include "driving/cruise_controller.h"
#include "driving/light_controller.h"
#include "driving/nos_controller.h"
#include "platform/audio.h"
#include "platform/feedback.h"
#include "platform/preference_store.h"
#include "platform/vehicle_physics.h"
#include "route/passenger_enter_exit_controller.h"
#include "scenes/gameplay_scene.h"
#include "scenes/scene_registry.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

// Drives the gameplay scene through key presses and axis values, then reads the results from the
// bus, its lamps, the dashboard icons and the sound sources. The fixture loads level 0 once per
// test and keeps pointers to the game controller and the player's bus, which the tests share with
// their helper. Input takes effect only as frames are stepped, so checks on motion or blinking
// come after some frames or seconds have run. Tests that need the bus to move start the engine
// first.
class GameplayControlsTest : public testing_support::GameplaySceneFixture {
protected:
  // The memory override has to be in place before the level is loaded, since it decides whether
  // traffic is there.
  GameplayControlsTest() {
    // A device without the career's traffic: the bus has its road to itself at full throttle.
    Device::setSystemMemoryOverrideMB(2048);
    gc = &play(0);
    bus = VehiclePhysics::playerVehicle();
  }
  // The override is static state that outlives the fixture, so it is cleared here to keep it from
  // reaching later tests.
  ~GameplayControlsTest() override { Device::setSystemMemoryOverrideMB(std::nullopt); }
  // ASSERT_TRUE needs a function returning void, and a failure in it leaves this helper only, not
  // the test that called it.
  void startEngine() {
    press(actions::kEngine);
    seconds(2);
    ASSERT_TRUE(bus->engineRunning());
  }
  GameControllerScript* gc = nullptr;
  VehiclePhysics* bus = nullptr;
};

TEST_F(GameplayControlsTest, IndicatorKeysBlinkTheBusLampsAndTheDashboardArrow) {
  ASSERT_NE(gc, nullptr);
  ASSERT_NE(bus, nullptr);
  LightController* lights = gc->playerLights.get();
  ASSERT_NE(lights, nullptr);
  EXPECT_EQ(lights->gameObject().getComponentInChildren<LightController>(true), lights);
  ASSERT_FALSE(lights->leftInd.empty());
  ASSERT_FALSE(lights->frontLights.empty());
  press(actions::kLeftIndicator);
  EXPECT_EQ(lights->indicatorState, LightController::IndState::LeftInd);
  int lampOn = 0, lampOff = 0, iconOn = 0;
  // Each frame adds to exactly one lamp counter, so the two sum to 100 and the bounds below demand
  // between 21 and 79 lit frames. A lamp stuck on or off fails one of them.
  for (int i = 0; i < 100; ++i) {
    frames(1);
    (lights->leftInd.front()->activeSelf() ? lampOn : lampOff)++;
    iconOn += gc->leftIndImage->activeSelf() ? 1 : 0;
    EXPECT_FALSE(lights->rightInd.front()->activeSelf());
  }
  EXPECT_GT(lampOn, 20);
  EXPECT_GT(lampOff, 20);
  EXPECT_GT(iconOn, 20);
  press(actions::kHeadlights);
  EXPECT_TRUE(lights->isLightOn);
  EXPECT_TRUE(lights->frontLights.front()->activeSelf());
  EXPECT_TRUE(gc->fullLightImage->activeSelf());
  // Pressed with the left indicator still on: hazard replaces that state without it being
  // cancelled first.
  press(actions::kHazard);
  EXPECT_EQ(lights->indicatorState, LightController::IndState::DoubleInd);
}

TEST_F(GameplayControlsTest, GearKeysMoveTheLeverAndTheBrakePedalLightsTheBrakeLamps) {
  startEngine();
  LightController* lights = gc->playerLights.get();
  ASSERT_NE(lights, nullptr);
  Input::setAxis(actions::kBrake, 1.0f);
  frames(5);
  EXPECT_TRUE(lights->BrakeLights.front()->activeSelf());
  Input::setAxis(actions::kBrake, 0.0f);
  frames(2);
  EXPECT_FALSE(lights->BrakeLights.front()->activeSelf());
  press(actions::kGearDown);
  EXPECT_EQ(bus->gear(), -1) << "the lever engages reverse";
  // In reverse the throttle, not the brake, drives the bus backwards.
  Input::setAxis(actions::kThrottle, 1.0f);
  seconds(3);
  EXPECT_LT(bus->direction(), 0);
  EXPECT_TRUE(lights->ReverseLights.front()->activeSelf());
  Input::setAxis(actions::kThrottle, 0.0f);
  press(actions::kGearUp);
  EXPECT_GT(bus->gear(), 0) << "and forward again";
}

TEST_F(GameplayControlsTest, CruiseAndNitrousKeysActOnTheBus) {
  startEngine();
  CruiseController* cruise = CruiseController::instance.get();
  ASSERT_NE(cruise, nullptr);
  Input::setAxis(actions::kThrottle, 1.0f);
  // The frame limit turns a bus that never gets up to speed into a failed assertion below instead
  // of an endless loop.
  for (int i = 0; i < 2000 && bus->speedKmh() < 30.0f; ++i) frames(1);
  ASSERT_GE(bus->speedKmh(), 30.0f);
  press(actions::kCruise);
  EXPECT_TRUE(cruise->applyCruise);
  // Only with the pedal released does the speed check prove anything about cruise; from about 30
  // km/h it may lose roughly 5 in three seconds.
  Input::setAxis(actions::kThrottle, 0.0f);
  seconds(3);
  EXPECT_GT(bus->speedKmh(), 25.0f) << "cruise holds the speed without the pedal";
  NosController* nos = GameObject::find("NitroButton")->getComponent<NosController>();
  ASSERT_NE(nos, nullptr);
  ASSERT_GE(nos->NosAmount->fillAmount(), 0.5f) << "charged while driving";
  press(actions::kNitro);
  EXPECT_TRUE(nos->isNosing);
  ASSERT_EQ(nos->allNosParts.size(), 3u) << "speed lines and a flame at each rear wheel";
  EXPECT_EQ(nos->speedLines->transform().parent(), &gc->cameraObj->transform());
  for (auto& p : nos->allNosParts) EXPECT_TRUE(p->isPlaying());
  auto* pool = GameObject::find("NitroButton")->getComponent<platform::PooledSoundPlayer>();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(nos->sounds.get(), pool) << "the HUD's pooled player sounds the boost";
  ASSERT_NE(nos->playNosSource.get(), nullptr);
  EXPECT_EQ(nos->playNosSource->clip, nos->nosClip);
  EXPECT_TRUE(nos->playNosSource->isPlaying());
}

TEST_F(GameplayControlsTest, AHardBrakeWithPassengersAboardCostsPointsAndTheyCryOut) {
  store.setInt(PrefKeys::kSound, 1);
  startEngine();
  auto* seats = bus->getComponent<PassengerEnterExitController>();
  ASSERT_NE(seats, nullptr);
  // Seated directly, so the test needs no stop or boarding.
  seats->TotalPassengerSittingInBus = 3;
  Input::setAxis(actions::kThrottle, 1.0f);
  for (int i = 0; i < 3000 && bus->speedKmh() < 60.0f; ++i) frames(1);
  ASSERT_GE(bus->speedKmh(), 60.0f);
  Input::setAxis(actions::kThrottle, 0.0f);
  // Read after the run-up, so points won or lost while accelerating don't count towards the fine.
  const int before = PointsController::instance->myPoints;
  // Starts before the brake is pressed so that the fine's message is captured.
  LogCapture log;
  Input::setAxis(actions::kBrake, 1.0f);
  // Stops at the first frame where the points change, so the difference is that single change:
  // 1000 would have to become 800.
  for (int i = 0; i < 500 && PointsController::instance->myPoints == before; ++i) frames(1);
  EXPECT_EQ(PointsController::instance->myPoints, before - 200);
  EXPECT_EQ(log.count("Hard Bake Fine: -200pts"), 1);
  // The object carries several audio sources, and one of them playing the clip is enough.
  bool crying = false;
  for (auto* source : GameObject::find("PassengerFeedback")->getComponents<platform::AudioSource>())
    crying |= source->isPlaying() && source->clip == platform::AudioClips::find("Fail");
  EXPECT_TRUE(crying);
  Input::setAxis(actions::kBrake, 0.0f);
}

} // namespace
