// Fuel in the gameplay scene: the gauge's three warnings, the refuelling menu at a fuel station
// (price, points, a full tank, the pump's cool-down), and the empty tank with the emergency
// fuel truck's cutscene.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/event_components.h"
#include "core/game_controller_script.h"
#include "core/points_controller.h"
#include "driving/fill_tank_controller.h"
#include "driving/fuel_bar_controller.h"
#include "driving/fuel_refiller.h"
#include "driving/refuel_canvas.h"
#include "platform/physics.h"
#include "platform/presentation/input_mapper.h"
#include "platform/rendering.h"
#include "platform/vehicle_physics.h"
#include "platform/window.h"
#include "route/message_system_controller.h"
#include "route/mm_all_feedbacks_manager.h"
#include "support/gameplay_fixture.h"
#include "traffic/my_traffic_controller.h"

using namespace engine;

namespace {

// Compared with the log, so it has to match the game's message to the letter, and all three
// warnings share this one text.
constexpr const char* kWarning = "Bus is getting out of fuel. Goto nearby gas station.";

// The constructor starts level 0, so a test body begins in a running scene with gc, bus and fuel
// already set. The pointers are borrowed from the scene. Most tests set the tank, let frames pass,
// call the gauge controller's methods as the buttons would, and then read the results back through
// the small helpers.
class GameplayFuelTest : public testing_support::GameplaySceneFixture {
protected:
  GameplayFuelTest() {
    gc = &play(0);
    bus = VehiclePhysics::playerVehicle();
    fuel = FuelBarController::instance.get();
  }
  // One test puts its own traffic controller into this static; clearing it here keeps the pointer
  // from outlasting that test's scene.
  ~GameplayFuelTest() override { MyTrafficController::instance.reset(); }

  // Builds the path from the station's short name: "park" becomes
  // FuelStations/FuelStation_park/Pump.
  FuelRefiller& pump(const char* station = "park") {
    GameObject* g = GameObject::find(std::string("FuelStations/FuelStation_") + station + "/Pump");
    EXPECT_NE(g, nullptr) << station;
    return *g->getComponent<FuelRefiller>();
  }
  Collider& body() { return *bus->gameObject().getComponentInChildren<BoxCollider>(); }
  int points() const { return PointsController::instance->myPoints; }
  // A menu that is not there counts as closed.
  bool menuOpen() const { return fuel->refillMenu && fuel->refillMenu->activeSelf(); }
  // The game holds the bus by making its body kinematic, which takes it out of the reach of
  // forces, so this flag tells whether the bus is held.
  bool frozen() const { return bus->rigidbody()->isKinematic(); }
  // Opens the menu at the pump with the tank at `tank`.
  void atPump(float tank) {
    // The tank is set first and given a frame, so the gauge has seen the new level before the menu
    // opens. The trigger is called by hand: the bus itself does not move to the pump.
    bus->setFuelTank(tank);
    frames(1);
    pump().onTriggerEnter(body());
    frames(1);
  }

  GameControllerScript* gc = nullptr;
  VehiclePhysics* bus = nullptr;
  FuelBarController* fuel = nullptr;
  LogCapture log;
};

TEST_F(GameplayFuelTest, TheGaugeShowsTheTankAndTheStationsStandBesideTheRoads) {
  ASSERT_NE(fuel, nullptr);
  ASSERT_NE(bus, nullptr);
  bus->setFuelTank(0.64f);
  frames(1);
  EXPECT_FLOAT_EQ(fuel->fuelBar->fillAmount(), 0.64f);
  EXPECT_FLOAT_EQ(fuel->fuelBar1->fillAmount(), 0.64f);
  EXPECT_TRUE(fuel->fuelBar->gameObject().activeInHierarchy());
  for (const char* station : {"park", "terminal", "highway"}) {
    FuelRefiller& p = pump(station);
    EXPECT_FALSE(p.myFuelGiven);
    ASSERT_GT(p.transform().childCount(), 0);
    EXPECT_TRUE(p.transform().child(0)->gameObject().activeSelf()) << "the marker shows a free pump";
    auto* trigger = p.getComponent<BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
  }
}

TEST_F(GameplayFuelTest, EachWarningComesOnceUntilTheDriveGoesOn) {
  struct Step {
    float tank;
    int newWarnings;
    const char* what;
  };
  // The limits are 0.3, 0.2 and 0.1, each with its own warning. A fall from 0.25 to 0.15 crosses
  // only 0.2 and warns once; 0.12 crosses nothing; staying at 0.05 must not repeat the last one.
  const std::vector<Step> steps = {
      {0.5f, 0, "a half tank"},      {0.25f, 1, "below 0.3"}, {0.25f, 0, "still below 0.3"},  {0.15f, 1, "below 0.2"},
      {0.12f, 0, "still above 0.1"}, {0.05f, 1, "below 0.1"}, {0.05f, 0, "no more warnings"},
  };
  for (const Step& s : steps) {
    // Cleared at each step, so the count covers only the warnings this step brought.
    log.clear();
    bus->setFuelTank(s.tank);
    frames(3);
    EXPECT_EQ(log.count(kWarning), s.newWarnings) << s.what;
  }
  EXPECT_TRUE(fuel->giveWarningMsg1 && fuel->giveWarningMsg2 && fuel->giveWarningMsg3);
  // Opening the menu and driving on makes the warnings available again. Without this pair the
  // three flags would still be set and the empty tank below would log nothing.
  fuel->showFuelRefillingMenu();
  fuel->continueDrive();
  log.clear();
  // A tank that empties in one go: the three warnings in three frames, then the panel.
  bus->setFuelTank(0.0f);
  // One warning is given per frame: the count is 1 after the first frame and 3 after the third,
  // and the panel follows in the fourth.
  frames(1);
  EXPECT_EQ(log.count(kWarning), 1);
  frames(2);
  EXPECT_EQ(log.count(kWarning), 3);
  EXPECT_FALSE(fuel->showFuelRefillCanvas);
  frames(1);
  EXPECT_TRUE(fuel->showFuelRefillCanvas);
}

TEST_F(GameplayFuelTest, OldTruckLevelsHaveNoGaugeLogic) {
  // The flag is static and so outlives the fixture object; it is put back at the end so that later
  // tests get their gauge.
  GameControllerScript::isOldTruckLevel = true;
  bus->setFuelTank(0.0f);
  frames(10);
  EXPECT_EQ(log.count(kWarning), 0);
  EXPECT_FALSE(fuel->EmergencyFuelRefillCanvas->activeSelf());
  GameControllerScript::isOldTruckLevel = false;
}

// Needs no scene, since both functions are static and work on the number alone.
TEST(FuelPriceTest, ThePriceIsFivePointsALitreRoundedUpOverThePurchase) {
  struct Case {
    float litres;
    const char* text;
    int price;
  };
  // Five points a litre, rounded up on the total: 1.99 litres make 9.95 and cost 10, 2.01 make
  // 10.05 and cost 11, 2.3 make 11.5 and cost 12. Even 0.01 litres cost a whole point.
  const std::vector<Case> cases = {
      {0.01f, "0.01 ltr", 1}, {0.2f, "0.20 ltr", 1},   {1.0f, "1.00 ltr", 5},  {1.99f, "1.99 ltr", 10},
      {2.0f, "2.00 ltr", 10}, {2.01f, "2.01 ltr", 11}, {2.3f, "2.30 ltr", 12}, {40.0f, "40.00 ltr", 200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FuelBarController::litresText(c.litres), c.text);
    EXPECT_EQ(FuelBarController::priceOf(c.litres), c.price) << c.text;
  }
  // Frame by frame, a sum that shows 2.00 is charged 10 points, not one more.
  float sum = 0.01f;
  while (FuelBarController::litresText(sum) != "2.00 ltr") sum += 0.1f / 60.0f;
  // The loop adds about 0.0017 litres a turn, finer than the 0.01 the text shows, so it cannot
  // jump past "2.00 ltr".
  EXPECT_EQ(FuelBarController::priceOf(sum), 10);
}

TEST_F(GameplayFuelTest, APumpOpensTheMenuAndRefillingCostsPoints) {
  const int before = points();
  const platform::FeedbackPlayer& pumpSound = MMAllFeedBacksManager::instance->FuelRefillFeedBack;
  // Taken as a baseline, so the checks count only the plays this test causes: one on entering the
  // pump and one on driving on.
  const int played = pumpSound.playCount();
  atPump(0.5f);
  EXPECT_EQ(pumpSound.playCount(), played + 1);
  FuelRefiller& p = pump();
  EXPECT_TRUE(p.myFuelGiven);
  EXPECT_FALSE(p.transform().child(0)->gameObject().activeSelf());
  EXPECT_TRUE(menuOpen());
  EXPECT_TRUE(frozen());
  EXPECT_FALSE(bus->engineRunning());
  // The opening text is a literal of its own with a leading space, not the two-decimal form of
  // litresText().
  EXPECT_EQ(fuel->ltrText->text, " 0 ltr");
  EXPECT_EQ(fuel->pointsText->text, "0 pts");
  EXPECT_EQ(fuel->points->text, "Points: " + std::to_string(before));
  EXPECT_TRUE(gc->topBottomBar->activeSelf());

  fuel->startRefillingByButton();
  EXPECT_FALSE(fuel->StartRefillButton->activeSelf());
  EXPECT_TRUE(fuel->StopRefillButton->activeSelf());
  seconds(2.0);
  fuel->stopRefillingByButton();
  const float tank = bus->fuelTank();
  EXPECT_GT(tank, 0.5f);
  // The count's initial 0.01 is taken off before converting: a count of 4.01 stands for 4.0 / 40 =
  // 0.1 of a tank.
  EXPECT_NEAR(tank - 0.5f, (fuel->fuel - 0.01f) / FuelBarController::kLitresPerTank, 0.002f)
      << "a displayed litre is 1/40 of the tank";
  const int price = fuel->pointsToMinus;
  EXPECT_EQ(price, FuelBarController::priceOf(fuel->fuel));
  EXPECT_EQ(fuel->ltrText->text, FuelBarController::litresText(fuel->fuel));
  EXPECT_EQ(fuel->pointsText->text, std::to_string(price) + " pts");
  // The menu already shows the balance less the price, while the real points stay untouched until
  // continueDrive().
  EXPECT_EQ(fuel->points->text, "Points: " + std::to_string(before - price));
  seconds(1.0);
  EXPECT_FLOAT_EQ(bus->fuelTank(), tank) << "paused refilling adds nothing";
  EXPECT_EQ(points(), before) << "paid when the drive goes on";

  // Driving on does the settling: it charges the price, closes the menu, releases the bus and
  // resets the litre text.
  fuel->continueDrive();
  EXPECT_EQ(pumpSound.playCount(), played + 2);
  EXPECT_EQ(points(), before - price);
  EXPECT_FALSE(menuOpen());
  EXPECT_FALSE(frozen());
  EXPECT_FALSE(gc->topBottomBar->activeSelf());
  EXPECT_EQ(fuel->ltrText->text, " 0 ltr");
  // The engine comes back only after its own start delay, so the wait is that delay plus a small
  // margin.
  seconds(bus->engineStartDelay + 0.2);
  EXPECT_TRUE(bus->engineRunning());
}

// As even 0.01 litres cost a point, an unchanged balance shows that opening and closing the menu
// charges nothing at all.
TEST_F(GameplayFuelTest, ContinuingWithoutRefillingTakesNoPoints) {
  const int before = points();
  atPump(0.4f);
  fuel->continueDrive();
  EXPECT_EQ(points(), before);
  EXPECT_FLOAT_EQ(bus->fuelTank(), 0.4f);
  EXPECT_FALSE(frozen());
}

TEST_F(GameplayFuelTest, AFullTankStopsTheRefillAndClosesTheMenuTwoSecondsLater) {
  // Any one of the three may be chosen, so the test adds up their counts and expects 1. The full
  // stop keeps the first text from being found inside the third.
  const std::vector<std::string> full = {"Fuel Tank is full.", "Fuel Tank is topped up.", "Fuel Tank is full now."};
  const int before = points();
  atPump(0.995f);
  fuel->startRefillingByButton();
  seconds(2.4); // 0.005 of a tank takes 0.1 s at the pump, then 2 s to close
  EXPECT_FALSE(fuel->fillFuelNow);
  EXPECT_FLOAT_EQ(bus->fuelTank(), 1.0f);
  int said = 0;
  for (const auto& m : full) said += log.count(m);
  EXPECT_EQ(said, 1) << "one of the three full-tank messages";
  // rfind with position 0 can match only at the start, so this is a test for the prefix.
  EXPECT_EQ(MessageSystemController::instance->MsgString.rfind("Fuel Tank is", 0), 0u);
  EXPECT_FALSE(menuOpen()) << "closed 2 s after the tank was full";
  // continueDrive() is not called here, so the charge must come from the menu closing by itself.
  const int price = before - points();
  EXPECT_GT(price, 0);
}

// At 0.05 of a tank per second the missing 0.001 takes about 0.02 s, so the menu is due to close
// at about 2.02 s. The checks fall at 0.2 s and 1.7 s, still open, and at 2.2 s, closed.
TEST_F(GameplayFuelTest, AFullTankClosesTheMenuOnlyAfterTwoSeconds) {
  atPump(0.999f);
  fuel->startRefillingByButton();
  seconds(0.2);
  ASSERT_FALSE(fuel->fillFuelNow);
  EXPECT_TRUE(menuOpen());
  seconds(1.5);
  EXPECT_TRUE(menuOpen());
  seconds(0.5);
  EXPECT_FALSE(menuOpen());
}

TEST_F(GameplayFuelTest, APumpIsFreeAgainTenSecondsAfterTheMenuCloses) {
  atPump(0.5f);
  fuel->continueDrive();
  FuelRefiller& p = pump();
  struct Step {
    double at;
    bool free;
  };
  // Times count from the closing of the menu, and the loop waits only for the difference: 0.5 s, 9
  // s, then 0.8 s. The entries tried at 0.5 s and 9.5 s must not restart the cool-down, or the
  // pump would not be free at 10.3 s.
  const std::vector<Step> steps = {{0.5, false}, {9.5, false}, {10.3, true}};
  double elapsed = 0;
  for (const Step& s : steps) {
    seconds(s.at - elapsed);
    elapsed = s.at;
    EXPECT_EQ(!p.myFuelGiven, s.free) << s.at << " s after";
    EXPECT_EQ(p.transform().child(0)->gameObject().activeSelf(), s.free) << s.at << " s after";
    if (!s.free) {
      // Entering a pump that is cooling down does nothing.
      p.onTriggerEnter(body());
      frames(1);
      EXPECT_FALSE(menuOpen());
      EXPECT_FALSE(frozen());
    }
  }
  p.onTriggerEnter(body());
  frames(1);
  EXPECT_TRUE(menuOpen());
}

TEST_F(GameplayFuelTest, ThePumpRefuelsTheBusDrivenOntoIt) {
  bus->setFuelTank(0.3f);
  // Parked on the forecourt: the physics step reports the trigger.
  FuelRefiller& p = pump();
  // The bus is set down just above the pump and its speed is cleared, so it stays within the
  // trigger while the physics steps run. Here the trigger is not called by hand.
  bus->transform().setPosition(p.transform().position() + Vec3(0, 0.6f, 0));
  bus->transform().setRotation(p.transform().rotation());
  bus->rigidbody()->setVelocity({0, 0, 0});
  seconds(0.5);
  ASSERT_TRUE(menuOpen());
  EXPECT_TRUE(p.myFuelGiven);
  fuel->startRefillingByButton();
  seconds(3.0);
  fuel->continueDrive();
  EXPECT_GT(bus->fuelTank(), 0.3f);
}

TEST_F(GameplayFuelTest, TheTrafficStandsStillWhileTheTankIsEmpty) {
  GameObject& traffic = GameObject::create("Traffic");
  // Made the current controller before the tank empties, so that the fuel logic finds this object
  // to switch off.
  MyTrafficController::instance = &traffic.addComponent<MyTrafficController>();
  bus->setFuelTank(0.0f);
  // Five frames cover the three warnings and the panel that follows in the fourth, yet end well
  // before the bus is frozen.
  frames(5);
  EXPECT_TRUE(fuel->EmergencyFuelRefillCanvas->activeSelf());
  EXPECT_FALSE(gc->hudPanel->activeSelf());
  EXPECT_FALSE(traffic.activeSelf());
  EXPECT_FALSE(frozen()) << "frozen half a second later";
  seconds(0.6);
  EXPECT_TRUE(frozen());
  fuel->showFuelRefillingMenu();
  fuel->continueDrive();
  EXPECT_TRUE(traffic.activeSelf());
  EXPECT_TRUE(gc->hudPanel->activeSelf()) << "the HUD comes back";
  EXPECT_FALSE(fuel->EmergencyFuelRefillCanvas->activeSelf());
}

// Keys come in through the presentation's input step, as from the window.
class GameplayFuelKeysTest : public GameplayFuelTest {
protected:
  GameplayFuelKeysTest() { platform::Presentation::install(eng(), platform::PresentationConfig{}); }
  // The mapper is shared state outside the scene; resetting it keeps these key settings from
  // reaching later tests.
  ~GameplayFuelKeysTest() override { platform::detail::inputMapper().reset(); }
  // Both press and release arrive before the next frame, so a tap shorter than a frame has to
  // count too. The frames afterwards let the game act on it.
  void tap(KeyCode k) {
    platform::detail::inputMapper().key(k, true);
    platform::detail::inputMapper().key(k, false);
    frames(2);
  }
};

TEST_F(GameplayFuelKeysTest, TheMenuWorksFromTheKeyboardButNotBehindThePause) {
  atPump(0.5f);
  tap(KeyCode::F);
  EXPECT_TRUE(fuel->fillFuelNow) << "F starts the pump";
  tap(KeyCode::F);
  EXPECT_FALSE(fuel->fillFuelNow) << "and stops it";
  gc->pauseGame();
  frames(1);
  press(actions::kSubmit);
  EXPECT_TRUE(menuOpen()) << "Submit is the pause dialogue's while it shows";
  gc->pauseElements(2); // resume
  frames(2);
  press(actions::kSubmit);
  EXPECT_FALSE(menuOpen()) << "Submit drives on";
}

class EmergencyTruckTest : public GameplayFuelTest, public ::testing::WithParamInterface<int> {};

TEST_P(EmergencyTruckTest, TheTruckComesTwentyMetresAheadAtOnePointThreeTimesItsSize) {
  // 0 a city level, 1 a highway level, 2 a hill-station level.
  const int kind = GetParam();
  // The flags are changed on the level already running, before the rescue is ordered, so one scene
  // serves all three kinds.
  gc->level->isHighway = kind == 1;
  gc->level->isHillStation = kind == 2;
  bus->setFuelTank(0.0f);
  // Long enough for the warnings, the panel and the delayed freeze, so the position read below is
  // that of a standing bus.
  seconds(1.0);
  ASSERT_TRUE(fuel->EmergencyFuelRefillCanvas->activeSelf());
  const int before = points();
  const Vec3 busAt = bus->transform().position();
  const Vec3 ahead = bus->transform().forward();

  fuel->deductServiceChargesAndShowCutScene();
  EXPECT_EQ(points(), before - 300);
  EXPECT_FALSE(fuel->EmergencyFuelRefillCanvas->activeSelf());
  EXPECT_TRUE(log.contains("Service charges of 300 pts deducted."));
  // A city level (kind 0) gets no separate scenery; the other two kinds do, until the cutscene
  // ends.
  EXPECT_EQ(static_cast<bool>(fuel->EnvInstantiated), kind != 0) << "the cutscene's scenery";
  // The waits add up from the order: nothing yet at 1.9 s, the cutscene at 2.1 s, and at 10.1 s it
  // is over with the truck in place.
  seconds(1.9);
  EXPECT_FALSE(fuel->cutScenceForFuel->activeSelf());
  seconds(0.2);
  EXPECT_TRUE(fuel->cutScenceForFuel->activeSelf()) << "2 s later";
  seconds(8.0);
  EXPECT_FALSE(fuel->cutScenceForFuel->activeSelf()) << "the cutscene ended";
  EXPECT_FALSE(fuel->EnvInstantiated);
  ASSERT_TRUE(fuel->emergencyTruckRef);
  const Transform& truck = fuel->emergencyTruckRef->transform();
  EXPECT_NEAR(glm::length(truck.position() - (busAt + ahead * 20.0f)), 0.0f, 0.05f);
  EXPECT_NEAR(truck.localScale().x, 1.3f, 1e-5f);
  EXPECT_NEAR(truck.localScale().y, 1.3f, 1e-5f);
  EXPECT_NEAR(truck.localScale().z, 1.3f, 1e-5f);
  EXPECT_TRUE(menuOpen()) << "fuel is bought from the truck";
  EXPECT_TRUE(frozen());

  fuel->startRefillingByButton();
  seconds(2.0);
  fuel->continueDrive();
  frames(1);
  // Driving on also removes the truck, so the reference must be empty again.
  EXPECT_FALSE(fuel->emergencyTruckRef);
  EXPECT_GT(bus->fuelTank(), 0.0f);
  EXPECT_FALSE(frozen());
}

INSTANTIATE_TEST_SUITE_P(LevelKinds, EmergencyTruckTest, ::testing::Values(0, 1, 2));

TEST_F(GameplayFuelTest, AHoldToFillTaskFillsWhileTheButtonIsHeld) {
  auto* canvas = findObjectOfType<RefuelCanvas>(true);
  ASSERT_NE(canvas, nullptr);
  GameObject& g = GameObject::create("Task");
  auto& task = g.addComponent<FillTankController>();
  task.controllerCanvas = canvas;
  // Fills half the bar per second: 1 s of holding gives 0.5, and the later 1.5 s is more than the
  // 1 s the rest needs.
  task.multiplier = 0.5f;
  task.fillingVFX = g.addComponent<platform::ParticleSystem>();
  // Switched off so that the effect can play only because the task started it.
  task.fillingVFX->playOnAwake = false;
  int started = 0, completed = 0;
  task.onStartFilling.addListener([&] { ++started; });
  task.onCompleteFilling.addListener([&] { ++completed; });
  frames(1);
  task.Initiate();
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(canvas->controllerCanvas->activeSelf());
  ASSERT_EQ(task.fillImage.get(), canvas->refuelProgressBar.get());
  EXPECT_EQ(canvas->refuelButton->onDown.listenerCount(), 1);

  canvas->refuelButton->onDown.invoke(); // pressed
  seconds(1.0);
  EXPECT_NEAR(task.fillImage->fillAmount(), 0.5f, 0.05f);
  EXPECT_TRUE(task.fillingVFX->isPlaying());
  canvas->refuelButton->onUp.invoke(); // released
  seconds(1.0);
  EXPECT_NEAR(task.fillImage->fillAmount(), 0.5f, 0.05f) << "stands still while released";
  EXPECT_FALSE(task.fillingVFX->isPlaying());
  canvas->refuelButton->onDown.invoke();
  seconds(1.5);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(task.isInitiated);
  EXPECT_FALSE(canvas->controllerCanvas->activeSelf());
  // The panel is shared, so a finished task leaves the bar at zero and takes its listeners off;
  // otherwise the next press would still reach this task.
  EXPECT_FLOAT_EQ(canvas->refuelProgressBar->fillAmount(), 0.0f);
  EXPECT_TRUE(canvas->refuelButton->onDown.empty());
  EXPECT_TRUE(canvas->refuelButton->onUp.empty());
}

} // namespace
