// How many AI cars there are and where they appear: the career's cars dealt over its paths
// (none on a small device), the endless drive's cars per road piece and request, and the
// traffic damage bar that fails the level.

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

#include "platform/ui.h"
#include "traffic/my_traffic_controller.h"
#include "traffic/traffic_damage_controller.h"
#include "traffic/traffic_generator.h"
#include "traffic_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using traffic_testing::kEndlessScene;
using traffic_testing::kGameplayScene;
using traffic_testing::TrafficTest;

// Shared set-up for the career and endless-drive population tests. Cars are found through their
// PathWalker components, so a car counts only while it hangs below the object being asked.
class PopulationTest : public TrafficTest {
protected:
  // The memory override is set through a static call and would outlast the test that made it.
  // Clearing it here, for each test of the fixture, keeps a small-device setting from emptying the
  // traffic of later tests.
  ~PopulationTest() override { engine::Device::setSystemMemoryOverrideMB(std::nullopt); }

  // Fills in the controller before the first frame runs, so its delayed generation finds
  // templates, paths and car count in place. Path i starts at x = 40 * i, which keeps the paths
  // apart.
  MyTrafficController& careerTraffic(int paths, int cars, int waypoints = 8) {
    auto& g = GameObject::create("CareerTraffic");
    auto& c = g.addComponent<MyTrafficController>();
    c.carAiPrefabs = {scenes::trafficCarTemplate(0), scenes::trafficCarTemplate(1)};
    for (int i = 0; i < paths; ++i)
      c.paths.emplace_back(&makePath("P" + std::to_string(i), waypoints, {40.0f * static_cast<float>(i), 0, 0}));
    c.NoOfTrafficToGenerate = cars;
    return c;
  }
  // Searches the children of g, so a test also relies on the controller parenting its cars to its
  // own object.
  std::vector<platform::PathWalker*> carsUnder(const GameObject& g) const {
    return g.getComponentsInChildren<platform::PathWalker>();
  }
};

// perPath is indexed by path number, so it needs an entry for each path, zeros included, and its
// entries add up to cars.
struct DealCase {
  int paths, cars;
  std::vector<int> perPath;
};

class CareerDealTest : public PopulationTest, public testing::WithParamInterface<DealCase> {};

// Checks both the timing and the share of each path. The deal goes round the paths in order, so
// the first paths take the remainder.
TEST_P(CareerDealTest, CarsAreDealtToThePathsInTurnATenthOfASecondIn) {
  const DealCase& c = GetParam();
  enterScene(kGameplayScene);
  makePlayer({0, 0, -300});
  MyTrafficController& traffic = careerTraffic(c.paths, c.cars);
  // One frame is enough for the instance but too short for the cars, which shows that generation
  // is delayed and does not happen at start-up.
  frames(1);
  EXPECT_EQ(MyTrafficController::instance.get(), &traffic);
  EXPECT_TRUE(carsUnder(traffic.gameObject()).empty());
  seconds(0.12);
  // Keyed by path. A path that got no car has no entry, and the lookup in the last loop then
  // yields 0, which is what the case with two paths and one car expects for its second path.
  std::map<const platform::WaypointPath*, int> dealt;
  for (platform::PathWalker* w : carsUnder(traffic.gameObject())) {
    ++dealt[w->path.get()];
    EXPECT_GE(w->startWaypoint, 0);
    // The last three waypoints are not used as starts. With 8 waypoints the allowed starts are 0
    // to 4.
    EXPECT_LE(w->startWaypoint, w->waypointCount() - 4);
    // The stored path number and the walker's path must agree, because the replacement for a
    // finished car is put on the path with that number.
    const int pathNo = w->getComponent<CarAiIAutoGetNextPath>()->myPathNo;
    EXPECT_EQ(traffic.paths[static_cast<size_t>(pathNo)].get(), w->path.get());
  }
  for (int i = 0; i < c.paths; ++i)
    EXPECT_EQ(dealt[traffic.paths[static_cast<size_t>(i)].get()], c.perPath[static_cast<size_t>(i)]) << "path " << i;
}

// Seven cars over three paths go 0, 1, 2, 0, 1, 2, 0, giving 3, 2 and 2. One car over two paths
// leaves the second path empty.
INSTANTIATE_TEST_SUITE_P(Deals, CareerDealTest,
                         testing::Values(DealCase{3, 7, {3, 2, 2}}, DealCase{3, 3, {1, 1, 1}}, DealCase{2, 1, {1, 0}},
                                         DealCase{1, 4, {4}}));

struct SpreadCase {
  int waypoints, cars;
};

class CareerSpreadTest : public PopulationTest, public testing::WithParamInterface<SpreadCase> {};

// The starts may be picked in any order, so the test checks how evenly they are used, not which
// car gets which.
TEST_P(CareerSpreadTest, CarsOnOnePathStartAtDifferentWaypointsWhileThereAreFreeOnes) {
  const SpreadCase& c = GetParam();
  enterScene(kGameplayScene);
  makePlayer({0, 0, -300});
  MyTrafficController& traffic = careerTraffic(1, c.cars, c.waypoints);
  seconds(0.2);
  // Starts run from 0 to waypoints - 4, which makes waypoints - 3 of them: 8 waypoints give 5.
  const int choices = c.waypoints - 3;
  std::map<int, int> starts;
  for (platform::PathWalker* w : carsUnder(traffic.gameObject())) ++starts[w->startWaypoint];
  // The limit is cars divided by choices, rounded up. For 7 cars on 5 starts it is (7 + 4) / 5 =
  // 2, so a third car on one waypoint fails.
  for (const auto& [waypoint, cars] : starts) {
    EXPECT_GE(waypoint, 0);
    EXPECT_LT(waypoint, choices);
    // Each waypoint takes one car before any takes a second.
    EXPECT_LE(cars, (c.cars + choices - 1) / choices) << "waypoint " << waypoint;
  }
  // Only waypoints in use have an entry, so the map's size is the number of distinct starts.
  // Together with the limit above it rules out leaving a start free while another is doubled.
  EXPECT_EQ(static_cast<int>(starts.size()), std::min(c.cars, choices));
}

// The cases cover spare starts (3 cars on 5), an exact fit (17 cars on 17), more cars than starts
// (7 on 5), and the shortest path, where 4 waypoints leave one start and all three cars share it.
INSTANTIATE_TEST_SUITE_P(Spreads, CareerSpreadTest,
                         testing::Values(SpreadCase{8, 5}, SpreadCase{8, 3}, SpreadCase{20, 17}, SpreadCase{8, 7},
                                         SpreadCase{4, 3}));

TEST_F(PopulationTest, TheCareerPopulationStaysConstantAsCarsFinishTheirPaths) {
  enterScene(kGameplayScene);
  makePlayer({0, 0, -300});
  MyTrafficController& traffic = careerTraffic(2, 6, 5);
  seconds(0.2);
  // Speeds up only the cars that exist now, so that they reach their ends within the test;
  // replacements made later are not touched by this loop.
  for (platform::PathWalker* w : carsUnder(traffic.gameObject())) w->speed = 30.0f;
  // Samples every half second for five seconds, so a removal without a prompt replacement, or a
  // replacement made twice, shows up as a count other than 6.
  for (int i = 0; i < 10; ++i) {
    seconds(0.5);
    EXPECT_EQ(carsUnder(traffic.gameObject()).size(), 6u) << "after " << engine::Time::time() << " s";
  }
}

struct MemoryCase {
  int memoryMB;
  bool traffic;
};

class CareerMemoryTest : public PopulationTest, public testing::WithParamInterface<MemoryCase> {};

// The instance is set as soon as the component is added, before a frame has run. On a small device
// it is empty again by the time half a second has passed.
TEST_P(CareerMemoryTest, ASmallDeviceHasNoCareerTrafficButTheInstanceIsStillSet) {
  // Must come before the controller exists, since the controller decides by the memory size
  // whether to keep its traffic.
  engine::Device::setSystemMemoryOverrideMB(GetParam().memoryMB);
  enterScene(kGameplayScene);
  makePlayer({0, 0, -300});
  MyTrafficController& traffic = careerTraffic(2, 4);
  EXPECT_EQ(MyTrafficController::instance.get(), &traffic);
  seconds(0.5);
  EXPECT_EQ(static_cast<bool>(MyTrafficController::instance), GetParam().traffic);
  // Looks through all objects and not below the controller, so the count does not depend on the
  // controller still being there.
  EXPECT_EQ(engine::findObjectsOfType<CarAiController>().size(), GetParam().traffic ? 4u : 0u);
}

// 2099 and 2100 pin the limit from both sides: 2100 MB already counts as enough.
INSTANTIATE_TEST_SUITE_P(Devices, CareerMemoryTest,
                         testing::Values(MemoryCase{2099, false}, MemoryCase{2100, true}, MemoryCase{1024, false},
                                         MemoryCase{8192, true}));

// Each faulty set-up has to return without making a car, and without stopping the test, so that
// the next fault can be tried on the same controller.
TEST_F(PopulationTest, ConfigurationFaultsAreReportedAndMakeNoCars) {
  enterScene(kGameplayScene);
  auto& g = GameObject::create("CareerTraffic");
  auto& c = g.addComponent<MyTrafficController>();
  c.NoOfTrafficToGenerate = 3;
  seconds(0.2); // no paths
  c.paths.emplace_back(&makePath("P", 6));
  c.generateFirstTime();                 // no templates
  c.generateNewOneAfterReachingToEnd(5); // no such path
  EXPECT_TRUE(carsUnder(g).empty());
}

// An endless-drive road piece: paths far down the road, the player at the origin.
struct GeneratorCase {
  // Children already under the cars holder when the request comes, whatever they are.
  int carsAlready;
  float pathsAt; // z of the paths' first waypoint
  std::optional<float> junctionAt;
  int carsMade;
};

class TrafficGeneratorTest : public PopulationTest, public testing::WithParamInterface<GeneratorCase> {};

// A request is judged once for the whole piece and then served path by path over time, so the test
// looks at the count right after the call and again later.
TEST_P(TrafficGeneratorTest, ARequestPutsOneCarOnEachPathFarAheadUnlessThePieceIsFull) {
  const GeneratorCase& c = GetParam();
  enterScene(kEndlessScene);
  // The generator loads its cars by resource path, so the templates have to be registered before
  // the request.
  scenes::registerTrafficCarTemplates();
  engine::VehiclePhysics& bus = makePlayer({0, 0, 0});
  auto& piece = GameObject::create("Piece");
  piece.setTag("RoadSet0");
  auto& holder = GameObject::create("Cars", &piece.transform());
  // These are bare objects without a car component; they fill the piece all the same, because the
  // limit counts the holder's children.
  for (int i = 0; i < c.carsAlready; ++i) GameObject::create("Parked", &holder.transform());
  auto& gen = piece.addComponent<TrafficGenerator>();
  gen.CarsParent = &holder.transform();
  for (int i = 0; i < 3; ++i)
    gen.ItsPaths.emplace_back(&makePath("Path" + std::to_string(i), 6, {4.0f * static_cast<float>(i), 0, c.pathsAt},
                                        5.0f, &piece.transform()));
  if (c.junctionAt) {
    auto& j = GameObject::create("Junction");
    j.transform().setPosition({0, 0, *c.junctionAt});
    gen.Junction = &j;
  }
  frames(1);
  gen.generate4CarAsTraffic();
  EXPECT_EQ(gen.Player.get(), &bus.gameObject());
  // One path after another, a quarter second apart.
  const int firstAtOnce = c.carsMade > 0 ? 1 : 0;
  EXPECT_EQ(holder.transform().childCount() - c.carsAlready, firstAtOnce);
  // The second and third cars follow after 0.25 s and 0.5 s, so 0.6 s covers all three.
  seconds(0.6);
  EXPECT_EQ(holder.transform().childCount() - c.carsAlready, c.carsMade);
  // The last car is still new, so it gets two frames to find its player and attach its listener
  // before the checks read them.
  frames(2);
  for (CarAiController* car : holder.getComponentsInChildren<CarAiController>()) {
    EXPECT_EQ(car->player.get(), &bus.gameObject());
    const platform::PathWalker& w = *car->refSplineScrpt;
    EXPECT_LE(w.startWaypoint, w.waypointCount() - 4);
    EXPECT_EQ(w.waypointEvents.back().listenerCount(), 1) << "the look-ahead at the last waypoint";
  }
}

// The limit is checked at the request and not per car: 15 children still allow three more, ending
// at 18, while 16 refuse them all. A junction at 420 is 20 m from the paths' start and blocks
// them; one at 500 is 100 m away and does not.
INSTANTIATE_TEST_SUITE_P(Pieces, TrafficGeneratorTest,
                         testing::Values(GeneratorCase{0, 400, std::nullopt, 3},
                                         GeneratorCase{15, 400, std::nullopt, 3},
                                         GeneratorCase{16, 400, std::nullopt, 0},
                                         GeneratorCase{0, 150, std::nullopt, 0}, // within 180 m of the player
                                         GeneratorCase{0, 400, 420.0f, 0},       // within 50 m of the junction
                                         GeneratorCase{0, 400, 500.0f, 3}));

TEST_F(PopulationTest, TheEndlessDrivesCarTemplatesAreRegisteredUnderTheirResourcePaths) {
  scenes::registerTrafficCarTemplates();
  for (int n = 1; n <= TrafficGenerator::kCarTemplates; ++n) {
    const engine::TemplateRef t = engine::Resources::loadTemplate("VehiclePrefabs/veh" + std::to_string(n));
    // Stops the test here on a missing template, because the reference is dereferenced on the next
    // line.
    ASSERT_TRUE(t) << n;
    GameObject& car = engine::instantiate(*t);
    EXPECT_TRUE(car.compareTag(CarAiController::kTag));
    EXPECT_EQ(car.layer(), traffic::kTrafficCarLayer);
    // A kinematic, fully frozen body is not pushed about by forces or collisions, which leaves the
    // car's movement to its path walker.
    EXPECT_TRUE(car.getComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(car.getComponent<engine::Rigidbody>()->constraints(), engine::kFreezeAll);
    EXPECT_TRUE(car.getComponent<CarAiIAutoGetNextPath>());
    EXPECT_TRUE(car.getComponent<platform::AudioSource>()->mute);
  }
  // The number is written out and not derived from kCarTemplates, so adding a template under this
  // name means changing this line too.
  EXPECT_FALSE(engine::Resources::hasTemplate("VehiclePrefabs/veh17"));
}

// Wires a damage controller by hand. The bar and the flash start hidden, so seeing either of them
// active proves that the controller switched it on.
class DamageTest : public TrafficTest {
protected:
  DamageTest() {
    auto& g = GameObject::create("Damage");
    damage = &g.addComponent<TrafficDamageController>();
    damage->healthBarHolder = &GameObject::create("Bar");
    damage->healthBarHolder->setActive(false);
    damage->damageImage = &GameObject::create("Flash");
    damage->damageImage->setActive(false);
    damage->healthBar = &GameObject::create("Fill").addComponent<platform::Image>();
    // Counts the calls instead of setting a flag, so that repeated failures can be told from a
    // single one.
    damage->onLevelFailed.addListener([this] { ++failures; });
  }
  TrafficDamageController* damage = nullptr;
  int failures = 0;
};

struct HitsCase {
  int hits;
  int failures;
};

class DamageHitsTest : public DamageTest, public testing::WithParamInterface<HitsCase> {};

// Four hits empty the bar. The failure event then fires on the fourth hit and on each one after
// it, so 6 hits give 3 failures.
TEST_P(DamageHitsTest, TheFourthHitFailsTheLevelAndEveryLaterOneAgain) {
  frames(1);
  EXPECT_TRUE(damage->healthBarHolder->activeSelf());
  EXPECT_FLOAT_EQ(damage->healthBar->fillAmount(), 1.0f);
  for (int i = 1; i <= GetParam().hits; ++i) {
    damage->TakeDamage();
    // The first hit leaves 3/4 = 0.75 and the fourth leaves 0. Hits five and six would go
    // negative, so the expected fill is held at 0.
    EXPECT_FLOAT_EQ(damage->healthBar->fillAmount(), std::max(0.0f, (4.0f - static_cast<float>(i)) / 4.0f));
  }
  EXPECT_EQ(failures, GetParam().failures);
}

INSTANTIATE_TEST_SUITE_P(Hits, DamageHitsTest,
                         testing::Values(HitsCase{1, 0}, HitsCase{3, 0}, HitsCase{4, 1}, HitsCase{6, 3}));

// With the time scale at 0 game time stands still, so the flash can only end if it is timed in
// real seconds.
TEST_F(DamageTest, AHitFlashesForTwoRealSecondsEvenWithTheGamePaused) {
  frames(1);
  engine::Time::setTimeScale(0.0f);
  damage->TakeDamage();
  EXPECT_TRUE(damage->damageImage->activeSelf());
  seconds(1.0);
  damage->TakeDamage(); // a second hit shows for its own two seconds
  // Now 2.5 s after the first hit and 1.5 s after the second. The first hit's timer would have
  // ended at 2.0 s, so a flash still showing means the second hit restarted it; it ends at 3.0 s,
  // before the check at 3.1 s.
  seconds(1.5);
  EXPECT_TRUE(damage->damageImage->activeSelf());
  seconds(0.6);
  EXPECT_FALSE(damage->damageImage->activeSelf());
  // The time scale is global state, so it is put back for whatever runs next.
  engine::Time::setTimeScale(1.0f);
}

TEST_F(DamageTest, TheBusesDamageIsSwitchedOnAfterOneRealSecond) {
  engine::VehiclePhysics& bus = makePlayer({0, 0, 0});
  bus.useDamage = false;
  frames(1);
  engine::Time::setTimeScale(0.0f);
  // Checks at 0.9 s and 1.1 s bracket the one-second delay, again with game time stopped.
  seconds(0.9);
  EXPECT_FALSE(bus.useDamage);
  seconds(0.2);
  EXPECT_TRUE(bus.useDamage);
  EXPECT_EQ(damage->bus.get(), &bus);
  engine::Time::setTimeScale(1.0f);
}

} // namespace
