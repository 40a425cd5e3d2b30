// The brake bar and the hard-brake fine with passengers aboard.

#include <string>
#include <vector>

#include "core/game_controller_script.h"
#include "core/level.h"
#include "core/points_controller.h"
#include "driving/brake_controls.h"
#include "platform/vehicle/vehicle_fixture.h"
#include "route/message_system_controller.h"
#include "route/mm_all_feedbacks_manager.h"
#include "route/passenger_enter_exit_controller.h"
#include "route/passenger_feedback_controller.h"

namespace {

using engine::GameObject;

// Drives a simulated bus and checks how the brake controller fills its bar while the pedal is held
// and fines hard braking with passengers aboard. The fixture builds the objects involved (flow and
// level, seat count, message panel, points) and records each fine with its time through the
// feedback events. A test sets the passenger count, brings the bus up to speed, presses the brake
// and lets simulated time run. The speed has to stay above 5 km/h, since at or below it the
// controller lets go of the brake.
class BrakeFineTest : public vehicle_testing::VehicleTest {
protected:
  BrakeFineTest() {
    ground();
    bus = &vehicle();
    engine::VehiclePhysics::registerPlayerVehicle(*bus);
    // The level flow and its level, kept inactive: only their fields are read here.
    GameObject& flowObj = GameObject::create("GameController");
    flowObj.setActive(false);
    flow = &flowObj.addComponent<GameControllerScript>();
    level = &flowObj.addComponent<Level>();
    flow->level = level;
    GameControllerScript::instance = flow;
    GameObject& panels = GameObject::create("Panels");
    seats = &panels.addComponent<PassengerEnterExitController>();
    feedbacks = &panels.addComponent<MMAllFeedBacksManager>();
    messages = &panels.addComponent<MessageSystemController>();
    points = &panels.addComponent<PointsController>();
    passengers = &panels.addComponent<PassengerFeedBackController>();
    // Adult and child fines raise separate events. Both go into one list, where the flag tells
    // them apart and the time serves to measure the cool-down.
    feedbacks->HardBrakeFineForAdultFeedback.addListener([this] { fines.push_back({engine::Time::time(), false}); });
    feedbacks->HardBrakeFineForChildrenFeedback.addListener([this] { fines.push_back({engine::Time::time(), true}); });
    platform::Canvas& canvas = platform::Canvas::create("HUD");
    bar = &platform::widgets::slider(canvas.transform(), "BrakeBar", {0.5f, 0.5f}, {0, 0}, {200, 20});
    brakes = &GameObject::create("Brakes").addComponent<BrakeControllerForBusSimulator>();
    brakes->brakeBarSlider = bar;
    startAndSettle(*bus);
    // Taken after the bus has settled, so that score checks measure the change and not a fixed
    // total.
    startPoints = points->myPoints;
  }
  // This flag is static and outlives the fixture; left true, it would suppress the fines that
  // later tests expect.
  ~BrakeFineTest() override { GameControllerScript::isOldTruckLevel = false; }

  void driveTo(float kmh) {
    // runUntil also returns when its 30 s are up, so the speed is checked again afterwards.
    runUntil([&] { return bus->speedKmh() >= kmh; }, 30, [&] { bus->setThrottleInput(1.0f); });
    ASSERT_GE(bus->speedKmh(), kmh);
  }
  // Holds the pedal for a while, throttle kept on so the speed stays up.
  void holdBrake(double secondsHeld, bool keepSpeed = true) {
    // One press stays in force until brakeNotPressing() or until the controller releases it, so it
    // is not repeated each frame.
    brakes->brakePressing();
    runUntil([] { return false; }, secondsHeld,
             [&] {
               if (keepSpeed) bus->setThrottleInput(1.0f);
             });
  }

  struct Fine {
    double at;
    bool children;
  };
  std::vector<Fine> fines;
  engine::LogCapture log;
  engine::VehiclePhysics* bus = nullptr;
  GameControllerScript* flow = nullptr;
  Level* level = nullptr;
  PassengerEnterExitController* seats = nullptr;
  MMAllFeedBacksManager* feedbacks = nullptr;
  MessageSystemController* messages = nullptr;
  PointsController* points = nullptr;
  PassengerFeedBackController* passengers = nullptr;
  platform::Slider* bar = nullptr;
  BrakeControllerForBusSimulator* brakes = nullptr;
  int startPoints = 0;
};

struct FineCase {
  const char* name;
  int seated;
  bool kids;
  bool oldTruck;
  bool fined;
};

class HardBrakeFine : public BrakeFineTest, public ::testing::WithParamInterface<FineCase> {};

TEST_P(HardBrakeFine, LongBrakeAboveFiveFinesOnlyWithPassengersOutsideOldTruckLevels) {
  const FineCase& c = GetParam();
  seats->TotalPassengerSittingInBus = c.seated;
  level->isKidsLevel = c.kids;
  GameControllerScript::isOldTruckLevel = c.oldTruck;
  driveTo(20.0f);
  brakes->brakePressing();
  frames(1);
  EXPECT_TRUE(fines.empty()) << "an empty bar never fines at once";
  holdBrake(8.0);
  // Without this check, a bus that had slowed to 5 km/h would pass the no-fine cases for the wrong
  // reason.
  ASSERT_GT(bus->speedKmh(), 5.0f);
  EXPECT_GT(bar->value(), 0.72f) << "the bar climbs while the pedal is held";
  if (!c.fined) {
    EXPECT_TRUE(fines.empty());
    EXPECT_EQ(points->myPoints, startPoints);
    EXPECT_EQ(passengers->deductionsRequested, 0);
    return;
  }
  ASSERT_GE(fines.size(), 2u) << "fined again after each 3 s cool-down while the bar stays high";
  // The small tolerance allows for rounding in the clock times being subtracted.
  for (size_t i = 1; i < fines.size(); ++i) EXPECT_GE(fines[i].at - fines[i - 1].at, 3.0 - 1e-6);
  for (const Fine& f : fines) EXPECT_EQ(f.children, c.kids);
  const int n = static_cast<int>(fines.size());
  // Each fine costs 200, so two leave the score 400 below the start. Using the same n for the
  // points, the passenger deductions and the log lines shows that one fine triggers each of them
  // once.
  EXPECT_EQ(points->myPoints, startPoints - 200 * n);
  EXPECT_EQ(passengers->deductionsRequested, n);
  EXPECT_EQ(log.count("Hard Bake Fine: -200pts"), n);
}

// OldTruckLevel seats three passengers just as AdultsAboard does, so the level flag alone explains
// its missing fine.
INSTANTIATE_TEST_SUITE_P(Levels, HardBrakeFine,
                         ::testing::Values(FineCase{"EmptyBus", 0, false, false, false},
                                           FineCase{"AdultsAboard", 3, false, false, true},
                                           FineCase{"KidsLevel", 1, true, false, true},
                                           FineCase{"OldTruckLevel", 3, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrakeFineTest, FirstFineComesOnceAndTheNextNotBeforeThreeSeconds) {
  seats->TotalPassengerSittingInBus = 2;
  driveTo(20.0f);
  brakes->brakePressing();
  // Stops at the first frame with a fine, so the waits that follow are measured from that moment.
  runUntil([&] { return !fines.empty(); }, 5, [&] { bus->setThrottleInput(1.0f); });
  ASSERT_EQ(fines.size(), 1u);
  EXPECT_TRUE(brakes->fineGiven);
  EXPECT_GT(bar->value(), 0.72f);
  // 2.9 s ends just short of the 3 s cool-down. The further 0.3 s allowed below reaches 3.2 s, so
  // the second fine has to fall in that short window.
  runUntil([] { return false; }, 2.9, [&] { bus->setThrottleInput(1.0f); });
  EXPECT_EQ(fines.size(), 1u) << "cooling down";
  runUntil([&] { return fines.size() > 1; }, 0.3, [&] { bus->setThrottleInput(1.0f); });
  EXPECT_EQ(fines.size(), 2u) << "armed again after 3 s";
}

TEST_F(BrakeFineTest, BrakingAtWalkingPaceNeverFinesAndEmptiesTheBar) {
  seats->TotalPassengerSittingInBus = 4;
  // The bar starts at 0.9, above the 0.72 seen when fines are given, so a lack of filling cannot
  // be what prevents the fine.
  bar->setValue(0.9f);
  ASSERT_LE(bus->speedKmh(), 5.0f);
  holdBrake(0.1, false);
  EXPECT_FALSE(brakes->applyBrakes) << "released at once at 5 km/h or below";
  seconds(1.5);
  EXPECT_NEAR(bar->value(), 0.0f, 1e-4);
  EXPECT_TRUE(fines.empty());
  EXPECT_EQ(points->myPoints, startPoints);
}

TEST_F(BrakeFineTest, ReleasingThePedalEmptiesTheBarAndAMissingPanelStopsTheBar) {
  seats->TotalPassengerSittingInBus = 1;
  driveTo(20.0f);
  holdBrake(1.0);
  const float held = bar->value();
  EXPECT_GT(held, 0.2f);
  brakes->brakeNotPressing();
  seconds(1.3);
  EXPECT_NEAR(bar->value(), 0.0f, 1e-4);
  // Without the message panel nothing moves.
  engine::destroy(messages);
  // One frame passes with the panel gone before the pedal is pressed again.
  frames(1);
  // One second of holding took the bar past 0.2 earlier; now three seconds must leave it at 0.
  holdBrake(3.0);
  EXPECT_NEAR(bar->value(), 0.0f, 1e-4);
  EXPECT_TRUE(fines.empty());
}

} // namespace
