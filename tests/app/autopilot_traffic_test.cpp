// The autopilot in the real gameplay scene with the city's traffic running: it clears the
// first career levels without touching an AI car, and meets traffic on the way.

#include <gtest/gtest.h>

#include "app/autopilot/autopilot.h"
#include "app/level_launch.h"
#include "core/game_controller_script.h"
#include "core/mts.h"
#include "core/progress_manager.h"
#include "platform/preference_store.h"
#include "platform/vehicle_physics.h"
#include "scenes/scene_registry.h"
#include "support/engine_test.h"
#include "traffic/car_ai_controller.h"
#include "traffic/my_traffic_controller.h"

using namespace engine;

namespace {

// Counts the AI cars that touch the vehicle it sits on.
class TrafficContacts : public Behaviour {
public:
  // Counts collision entries rather than distinct cars: one car that touches, parts and touches
  // again adds two.
  int touches = 0;

protected:
  void onCollisionEnter(const Collision& c) override {
    // The tag may sit on the body's object or on the object of the collider that was hit, so both
    // are tried; a collision without a rigidbody falls back to the latter. The single condition
    // keeps one collision from counting twice.
    const GameObject* other = c.rigidbody ? &c.rigidbody->gameObject() : c.gameObject;
    if ((other && other->compareTag(CarAiController::kTag)) ||
        (c.gameObject && c.gameObject->compareTag(CarAiController::kTag)))
      ++touches;
  }
};

class AutopilotTrafficTest : public testing_support::EngineTest, public testing::WithParamInterface<int> {
protected:
  AutopilotTrafficTest() : EngineTest(1.0 / 60.0) { platform::PreferenceStore::install(&store); }
  ~AutopilotTrafficTest() override {
    // The engine goes first, while the preference store it may still use is alive.
    engine_.reset();
    platform::PreferenceStore::install(nullptr);
  }
  platform::PreferenceStore store; // in memory
};

TEST_P(AutopilotTrafficTest, ClearsTheLevelAmongTheTrafficWithoutTouchingACar) {
  scenes::registerAllScenes();
  app::selectLevel(GetParam());
  SceneManager::loadScene(MTS::GAMESCENE_INDEX);
  ASSERT_TRUE(app::attachAutopilot(false));
  using State = GameControllerScript::GameState;
  TrafficContacts* contacts = nullptr;
  // Starts far beyond the 30 m limit, so a run that never samples a car fails the last check
  // instead of passing it.
  float nearest = 1e9f;
  size_t mostCars = 0;
  // At 1/60 s a frame this allows 400 s of game time; a cleared level or a game over ends it
  // sooner.
  for (int frame = 0; frame < 60 * 400; ++frame) {
    frames(1);
    GameControllerScript* gc = GameControllerScript::instance.get();
    if (gc && (gc->currentState == State::isLevelClear || gc->currentState == State::isGameOver)) break;
    VehiclePhysics* v = VehiclePhysics::playerVehicle();
    if (!v) continue;
    // Attached on the first frame that has a vehicle and only once, since a second counter would
    // split the touches.
    if (!contacts) contacts = &v->gameObject().addComponent<TrafficContacts>();
    // Only the distance and the car count are sampled, every half second; touches are counted by
    // callback, so none falls between samples.
    if (frame % 30 != 0) continue;
    // Sampled: how near the traffic comes, and that it runs.
    const auto cars = findObjectsOfType<CarAiController>();
    mostCars = std::max(mostCars, cars.size());
    for (const CarAiController* car : cars)
      nearest = std::min(nearest, distance(car->transform().position(), v->transform().position()));
  }
  GameControllerScript* gc = GameControllerScript::instance.get();
  ASSERT_NE(gc, nullptr);
  // A game over and running out of frames also leave the loop, so the state tells which ending it
  // was.
  EXPECT_EQ(gc->currentState, State::isLevelClear) << "after " << Time::time() << " s";
  ASSERT_NE(contacts, nullptr);
  EXPECT_EQ(contacts->touches, 0) << "AI cars touched the vehicle";
  EXPECT_TRUE(MyTrafficController::instance);
  EXPECT_GE(mostCars, 30u) << "the city's traffic runs";
  EXPECT_LT(nearest, 30.0f) << "the level meets traffic";
}

// Each value runs as a test of its own with a fresh fixture, so level 1 inherits nothing from
// level 0.
INSTANTIATE_TEST_SUITE_P(FirstLevels, AutopilotTrafficTest, testing::Values(0, 1));

} // namespace
