// The traffic damage in the real gameplay scene: the levels that count the traffic's hits show
// the health bar and others do not; each AI car's hit on the vehicle takes a point, a hit right
// after another does not, and the fourth fails the level.

#include <gtest/gtest.h>

#include "core/game_controller_script.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "support/gameplay_fixture.h"
#include "traffic/car_ai_controller.h"
#include "traffic/traffic_damage_controller.h"
#include "traffic/traffic_hit_sensor.h"

using namespace engine;
using State = GameControllerScript::GameState;

namespace {

class TrafficDamageHudTest : public testing_support::GameplaySceneFixture {
protected:
  static TrafficDamageController* damage() { return findObjectOfType<TrafficDamageController>(); }
  static TrafficHitSensor* sensor() { return findObjectOfType<TrafficHitSensor>(); }
  // An AI car of the running traffic.
  static GameObject* aiCar() {
    for (CarAiController* c : findObjectsOfType<CarAiController>()) return &c->gameObject();
    return nullptr;
  }
};

struct BarCase {
  int level;
  bool bar;
};

class TrafficDamageBarTest : public testing_support::GameplaySceneFixture,
                             public testing::WithParamInterface<BarCase> {};

TEST_P(TrafficDamageBarTest, OnlyTheLevelsThatCountHitsShowTheHealthBar) {
  play(GetParam().level);
  auto* damage = findObjectOfType<TrafficDamageController>();
  ASSERT_EQ(damage != nullptr, GetParam().bar);
  if (!damage) return;
  ASSERT_TRUE(damage->healthBarHolder);
  EXPECT_TRUE(damage->healthBarHolder->activeInHierarchy());
  EXPECT_FLOAT_EQ(damage->healthBar->fillAmount(), 1.0f);
  EXPECT_FALSE(damage->damageImage->activeSelf()) << "no flash before a hit";
}

INSTANTIATE_TEST_SUITE_P(Levels, TrafficDamageBarTest,
                         testing::Values(BarCase{0, false}, BarCase{2, true}, BarCase{37, true}, BarCase{1, false}));

TEST_F(TrafficDamageHudTest, EachSeparateHitOfAnAiCarTakesAPointAndTheFourthFailsTheLevel) {
  GameControllerScript& gc = play(2);
  seconds(1.5); // the traffic is out
  ASSERT_NE(sensor(), nullptr);
  GameObject* car = aiCar();
  ASSERT_NE(car, nullptr);
  GameObject& wall = GameObject::create("Wall");
  EXPECT_FALSE(sensor()->contact(&wall)) << "only AI cars count";
  struct Hit {
    double after; // seconds after the hit before
    bool counts;
  };
  const Hit hits[] = {{0.0, true}, {0.3, false}, {1.2, true}, {1.5, true}};
  float expectedHealth = damage()->maxHealth;
  for (const Hit& h : hits) {
    seconds(h.after);
    EXPECT_EQ(sensor()->contact(car), h.counts);
    if (h.counts) expectedHealth -= 1.0f;
    EXPECT_FLOAT_EQ(damage()->currentHealth, expectedHealth);
    EXPECT_NEAR(damage()->healthBar->fillAmount(), expectedHealth / damage()->maxHealth, 1e-5f);
    EXPECT_TRUE(damage()->damageImage->activeSelf()) << "a hit flashes";
  }
  EXPECT_EQ(gc.currentState, State::isGamePlay) << "three hits leave it playing";
  seconds(1.5);
  EXPECT_TRUE(sensor()->contact(car));
  frames(2);
  EXPECT_EQ(gc.currentState, State::isGameOver) << "the fourth hit fails the level";
}

TEST_F(TrafficDamageHudTest, AnAiCarRunningIntoTheVehicleIsAHit) {
  play(2);
  seconds(1.5);
  CarAiController* car = findObjectOfType<CarAiController>();
  VehiclePhysics* bus = VehiclePhysics::playerVehicle();
  ASSERT_TRUE(car && bus);
  // The car stops driving its path and is put against the bus's side.
  car->startChecking = false;
  car->refSplineScrpt->pause(0);
  const Vec3 side = bus->transform().right() * 1.6f;
  car->transform().setPosition(bus->transform().position() + side);
  car->transform().setRotation(bus->transform().rotation());
  seconds(0.2);
  EXPECT_EQ(sensor()->hits(), 1);
  EXPECT_FLOAT_EQ(damage()->currentHealth, damage()->maxHealth - 1.0f);
}

} // namespace
