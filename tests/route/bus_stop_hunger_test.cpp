// The hunger rules the level's bus stops are given: boarding passengers start getting hungry
// only where a restaurant stop lies further on the route, so nobody is fined for a restaurant
// the level does not have.

#include <gtest/gtest.h>
#include <vector>

#include "content/level_records.h"
#include "route/bus_stop_parking.h"
#include "route/passenger_feedback_controller.h"
#include "scenes/prefabs/bus_stop.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;

class BusStopHungerTest : public testing_support::EngineTest {
protected:
  BusStopHungerTest() { scenes::definePassengerLayer(); }
  // Builds the stops and lets passengers board at stop `at`; whether hunger runs afterwards.
  bool hungryAfterBoardingAt(const std::vector<bool>& restaurants, size_t at) {
    auto& feedback = GameObject::create("Passengers").addComponent<PassengerFeedBackController>();
    std::vector<content::BusStopRecord> records;
    for (size_t i = 0; i < restaurants.size(); ++i) {
      content::BusStopRecord r;
      r.pose = {{0, 0, 40.0f * static_cast<float>(i)}, 0};
      r.boarding = 1;
      r.restaurant = restaurants[i];
      records.push_back(r);
    }
    GameObject& elements = GameObject::create("Elements");
    scenes::buildBusStops(elements.transform(), records);
    frames(1);
    engine::Transform* stops = elements.transform().find("BusStops");
    EXPECT_NE(stops, nullptr);
    if (!stops) return false;
    auto* stop = stops->child(static_cast<int>(at))->gameObject().getComponentInChildren<BusStopParking>(true);
    EXPECT_NE(stop, nullptr);
    if (!stop) return false;
    stop->onPassengerPickedSucessFully.invoke();
    return feedback.checkHunger && feedback.isInvoking("hungerCalculator");
  }
};

TEST_F(BusStopHungerTest, HungerStartsOnlyWhereARestaurantLiesAhead) {
  struct Case {
    const char* name;
    std::vector<bool> restaurants;
    size_t boardingAt;
    bool hungry;
  } cases[] = {
      {"no restaurant on the level", {false}, 0, false},
      {"a restaurant further on", {false, true}, 0, true},
      {"a restaurant two stops on", {false, false, true}, 1, true},
      {"the restaurant already passed", {true, false}, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hungryAfterBoardingAt(c.restaurants, c.boardingAt), c.hungry) << c.name;
    for (GameObject* o : {GameObject::find("Passengers"), GameObject::find("Elements")})
      if (o) engine::destroyImmediate(o);
  }
}

} // namespace
