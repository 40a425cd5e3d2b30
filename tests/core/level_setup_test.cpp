/*
 * Checks how a level is opened: which destination object is placed, which level record is chosen,
 * how the cameras are posed, and how the opened level reaches the level manager, the level flow
 * and event listeners. Tests built on LevelFlowTest fill in the scene through the beforeCreation
 * hook, then call play with a stored level number and read the results from setup, manager, gc and
 * allLevels. LevelOpenTest skips that flow and calls Level::Open on a hand-built level.
 * VehicleDatabaseTest covers stepping through a vehicle list with its own preference store. Tests
 * that loop over cases call restartEngine before each one, so that no case inherits the scene of
 * the previous one.
 */
#include <gtest/gtest.h>

#include "core/level_event_response.h"
#include "core/level_markers.h"
#include "core/lvl_items.h"
#include "core/vehicle_database.h"
#include "driving/water_collision.h"
#include "level_flow_fixture.h"

namespace {

using flow_testing::LevelFlowTest;
using flow_testing::LevelSetup;

// Unchanged covers two things: the object keeps the active state it started with, and it is not
// moved to the level's destination. Off also means not moved, but with the object inactive.
enum class Dest { Off, On, Unchanged };

// The entries of expected are matched by index with the objects array filled in the test body, so
// both lists must keep the same order.
struct PlacementCase {
  ModeType mode;
  // LevelCompleteObject, LevelCompleteParking, LevelCompleteParkingPrecision,
  // NewLevelCompleteObject, StuntModeParking
  std::array<Dest, 5> expected;
};

class DestinationPlacementTest : public LevelFlowTest, public ::testing::WithParamInterface<PlacementCase> {};

// Runs once per row of the table below. Level 0 is given the row's mode, the five candidate
// objects get known starting states, and after play each object is compared with its own entry.
TEST_P(DestinationPlacementTest, TheModeDecidesWhichDestinationIsPlacedAndShown) {
  const PlacementCase& c = GetParam();
  setMode(0, LevelSetup{c.mode});
  // Alternate starting states so that "unchanged" can be told from "on" and "off".
  const std::array<bool, 5> initially = {true, false, true, false, true};
  // Filled inside the hook, because the objects are read from setup there, and used again after
  // play for the comparisons.
  std::array<engine::GameObject*, 5> objects{};
  beforeCreation = [&] {
    objects = {setup->LevelCompleteObject.get(), setup->LevelCompleteParking.get(),
               setup->LevelCompleteParkingPrecision.get(), setup->NewLevelCompleteObject.get(),
               setup->StuntModeParking.get()};
    for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->setActive(initially[i]);
  };
  play(0);
  const engine::Vec3 destination = allLevels[0]->destinationPoint->position();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(objects[i]->name());
    const bool placed = c.expected[i] == Dest::On;
    // For InfiniteDrive, where all five entries are Unchanged, the expected states are simply the
    // starting ones: true, false, true, false, true.
    const bool active = c.expected[i] == Dest::Unchanged ? initially[i] : placed;
    EXPECT_EQ(objects[i]->activeSelf(), active);
    // The comparison works in both directions: an object marked On must lie within 0.01 of the
    // destination, and the others must not. An object whose starting position is already on the
    // destination point would therefore fail an Off or Unchanged entry.
    EXPECT_EQ(engine::distance(objects[i]->transform().position(), destination) < 0.01f, placed);
    if (placed) {
      EXPECT_LT(engine::angleBetween(objects[i]->transform().rotation(), allLevels[0]->destinationPoint->rotation()),
                0.1f);
    }
  }
  // The older career destination stays the destination camera's target in every mode.
  EXPECT_EQ(setup->destPoint.get(), &setup->LevelCompleteObject->transform());
}

// Short aliases that keep the table rows on one line each; Same stands for Dest::Unchanged.
constexpr Dest Off = Dest::Off, On = Dest::On, Same = Dest::Unchanged;
// The last argument names each test after its mode. GoogleTest requires these names to be unique
// within the suite, so a second row for the same mode would need a different naming scheme.
INSTANTIATE_TEST_SUITE_P(Modes, DestinationPlacementTest,
                         ::testing::Values(PlacementCase{ModeType::Career, {Off, Off, Off, On, Off}},
                                           PlacementCase{ModeType::EasyParking, {Off, Off, On, Off, Off}},
                                           PlacementCase{ModeType::HardParking, {Off, On, Off, Off, Off}},
                                           PlacementCase{ModeType::InfiniteDrive, {Same, Same, Same, Same, Same}},
                                           PlacementCase{ModeType::FreeRoam, {Off, Off, Off, Same, Off}},
                                           PlacementCase{ModeType::Multiplayer, {Off, Off, Off, Same, Off}},
                                           PlacementCase{ModeType::StuntMode, {Off, Off, Off, Off, On}}),
                         [](const auto& info) { return EnumName(info.param.mode); });

// Level 1 is listed in holdInAreaLevels and level 0 is not, so the two cases take opposite
// branches with the same scene set-up.
TEST_F(LevelFlowTest, ACareerLevelThatEndsInTheHoldAreaOpensTheOlderDestinationInsteadOfTheCareerOne) {
  // Set once for both cases. The hook looks up setup and allLevels when it runs, so it works on
  // the objects of the current case even though the engine is restarted in between.
  beforeCreation = [&] {
    setup->holdInAreaLevels = {allLevels[1]};
    // These starting states are the reverse of what level 1 must end with, so in that case both
    // objects have to be switched rather than merely left alone.
    setup->LevelCompleteObject->setActive(false);
    setup->NewLevelCompleteObject->setActive(true);
  };
  struct Case {
    int level;
    bool holdArea;
  };
  for (const Case c : {Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.level);
    restartEngine();
    play(c.level);
    const engine::Transform& destination = *allLevels[static_cast<std::size_t>(c.level)]->destinationPoint;
    engine::GameObject& opened = c.holdArea ? *setup->LevelCompleteObject : *setup->NewLevelCompleteObject;
    engine::GameObject& closed = c.holdArea ? *setup->NewLevelCompleteObject : *setup->LevelCompleteObject;
    EXPECT_TRUE(opened.activeSelf());
    EXPECT_FALSE(closed.activeSelf());
    EXPECT_LT(engine::distance(opened.transform().position(), destination.position()), 0.01f);
    EXPECT_LT(engine::angleBetween(opened.transform().rotation(), destination.rotation()), 0.1f);
    EXPECT_FALSE(setup->LevelCompleteParking->activeSelf());
    EXPECT_FALSE(setup->LevelCompleteParkingPrecision->activeSelf());
    EXPECT_EQ(setup->destPoint.get(), &setup->LevelCompleteObject->transform());
  }
}

TEST_F(LevelFlowTest, AStuntLevelWithoutItsOptionalDestinationStillOpens) {
  // Must be set before play so that the scene is built without the stunt destination. Opening the
  // level then has to cope with that reference being empty.
  withStuntParking = false;
  setMode(0, LevelSetup{ModeType::StuntMode});
  play(0);
  EXPECT_TRUE(allLevels[0]->currentLevel);
  EXPECT_FALSE(setup->NewLevelCompleteObject->activeSelf());
}

TEST_F(LevelFlowTest, TheStoredLevelIsOpenedAndItsSpawnPointHandedOn) {
  play(2);
  EXPECT_EQ(setup->selectedLevel.get(), allLevels[2]);
  EXPECT_TRUE(allLevels[2]->currentLevel);
  EXPECT_FALSE(allLevels[0]->currentLevel) << "the other levels stay untouched";
  EXPECT_FALSE(allLevels[0]->levelElements->activeSelf());
  EXPECT_TRUE(allLevels[2]->levelElements->activeSelf());
  // The same spawn point is expected in three places: the manager, the setup and, as the last
  // checkpoint, the level flow. A change to how it is handed on has to keep all three in step.
  EXPECT_EQ(manager->instPoint.get(), allLevels[2]->instantiationPoint.get());
  EXPECT_EQ(setup->instPoint.get(), allLevels[2]->instantiationPoint.get());
  EXPECT_EQ(gc->level.get(), allLevels[2]) << "the level flow received the opened level";
  EXPECT_EQ(gc->lastCheckpoint.get(), allLevels[2]->instantiationPoint.get())
      << "the level flow is created after the setup here, so it resets the car to the level's spawn";
}

// Level 1 is stored in both rounds, yet the separate free-roam record must be opened and level 1
// must stay closed. The two flags are set as opposites, so each round has exactly one of them on.
TEST_F(LevelFlowTest, FreeRoamAndMultiplayerOpenTheFreeRoamRecordWhateverLevelIsStored) {
  for (bool multiplayer : {false, true}) {
    SCOPED_TRACE(multiplayer ? "Multiplayer" : "FreeRoam");
    restartEngine();
    ProgressManager::SetFreeRoam(!multiplayer);
    ProgressManager::SetMultiplayer(multiplayer);
    play(1);
    EXPECT_EQ(setup->selectedLevel.get(), freeRoamLevel);
    EXPECT_TRUE(freeRoamLevel->currentLevel);
    EXPECT_FALSE(allLevels[1]->currentLevel);
    EXPECT_EQ(manager->instPoint.get(), freeRoamLevel->instantiationPoint.get());
  }
}

TEST_F(LevelFlowTest, AStoredLevelOutsideTheListOpensTheFirstLevelWithAnErrorLine) {
  // Created before play so that the error line written while the level opens is captured.
  engine::LogCapture log;
  play(7);
  EXPECT_EQ(setup->selectedLevel.get(), allLevels[0]);
  EXPECT_TRUE(allLevels[0]->currentLevel);
  EXPECT_TRUE(log.contains("no level 7"));
}

// Builds a bare level for calling Open directly, without the managers that LevelFlowTest provides.
class LevelOpenTest : public testing_support::EngineTest {
protected:
  // Returns the level and hands back its elements object through the reference parameter. The
  // elements start inactive, so finding them active afterwards shows that Open switched them on.
  Level& level(engine::GameObject*& elements) {
    auto& g = engine::GameObject::create("Level");
    auto& l = g.addComponent<Level>();
    elements = &engine::GameObject::create("Elements", &g.transform());
    elements->setActive(false);
    l.levelElements = elements;
    return l;
  }
};

TEST_F(LevelOpenTest, ClosingComesBeforeOpeningSoAnObjectInBothStaysActive) {
  engine::GameObject* elements = nullptr;
  Level& l = level(elements);
  auto& both = engine::GameObject::create("Both");
  auto& closeOnly = engine::GameObject::create("CloseOnly");
  auto& openOnly = engine::GameObject::create("OpenOnly");
  openOnly.setActive(false);
  // The object named in both lists is closed first and then opened, so it ends active; with the
  // order reversed it would end inactive. The null entry checks that empty slots in the list are
  // passed over.
  l.toClose = {&both, &closeOnly, nullptr};
  l.toOpen = {&both, &openOnly};
  l.Open();
  EXPECT_TRUE(both.activeSelf());
  EXPECT_FALSE(closeOnly.activeSelf());
  EXPECT_TRUE(openOnly.activeSelf());
  EXPECT_TRUE(elements->activeSelf());
  EXPECT_TRUE(l.currentLevel);
}

// The level starts with its own checkpoint manager, and Open must replace it with the one carried
// by the items made from the template.
TEST_F(LevelOpenTest, TheItemTemplateSuppliesTheCheckpointsAndTheEnvironmentIsMadeWithoutParent) {
  engine::GameObject* elements = nullptr;
  Level& l = level(elements);
  auto& ownCps = engine::GameObject::create("OwnCheckpoints");
  ownCps.setActive(false);
  l.checkpointManager = &ownCps.addComponent<Checkpoint>();
  // The checkpoints sit on an inactive child of the items root, and LvlItems on the root points to
  // them. Open must find them through that component and also activate the child.
  l.myLvlItems = engine::makeTemplate("Items", []() -> engine::GameObject& {
    auto& items = engine::GameObject::create("Items");
    auto& cps = engine::GameObject::create("ItemCheckpoints", &items.transform());
    cps.setActive(false);
    items.addComponent<LvlItems>().checkpointManager = &cps.addComponent<Checkpoint>();
    return items;
  });
  l.myEnvironment = engine::makeTemplate(
      "Environment", []() -> engine::GameObject& { return engine::GameObject::create("Environment"); });
  // Recorded from inside the start-of-level listener, because checking after Open returns could
  // not tell whether the environment and checkpoints were ready before the listener ran.
  bool itemsReadyAtStart = false;
  l.toDoOnStartLevel.addListener([&] {
    itemsReadyAtStart = engine::GameObject::find("Environment") != nullptr && l.checkpointManager->isCurrentLevel;
  });
  l.Open();
  ASSERT_TRUE(l.checkpointManager);
  EXPECT_EQ(l.checkpointManager->gameObject().name(), "ItemCheckpoints");
  EXPECT_TRUE(l.checkpointManager->isCurrentLevel);
  EXPECT_TRUE(l.checkpointManager->gameObject().activeInHierarchy());
  // The replaced checkpoints must not be marked as current as well, or two sets would count as
  // belonging to the running level.
  EXPECT_FALSE(ownCps.getComponent<Checkpoint>()->isCurrentLevel);
  // Going up two steps leads from ItemCheckpoints to the items root and from there to the level's
  // elements.
  EXPECT_EQ(l.checkpointManager->transform().parent()->parent(), &elements->transform())
      << "the items are made under the level's elements";
  auto* environment = engine::GameObject::find("Environment");
  ASSERT_NE(environment, nullptr);
  EXPECT_EQ(environment->transform().parent(), nullptr);
  EXPECT_TRUE(itemsReadyAtStart) << "the start-of-level response runs last";
}

// The template here makes an object without an LvlItems component, so there is nothing to take
// checkpoints from. The level's own manager must be kept and its inactive object activated.
TEST_F(LevelOpenTest, ItemsWithoutLvlItemsKeepTheLevelsOwnCheckpoints) {
  engine::GameObject* elements = nullptr;
  Level& l = level(elements);
  auto& ownCps = engine::GameObject::create("OwnCheckpoints");
  ownCps.setActive(false);
  l.checkpointManager = &ownCps.addComponent<Checkpoint>();
  l.myLvlItems =
      engine::makeTemplate("Plain", []() -> engine::GameObject& { return engine::GameObject::create("Plain"); });
  int completions = 0;
  l.OnLevelCompleteEvent.addListener([&] { ++completions; });
  l.Open();
  EXPECT_EQ(l.checkpointManager.get(), ownCps.getComponent<Checkpoint>());
  EXPECT_TRUE(ownCps.activeSelf());
  // Completed must raise the completion event once; the counter would show a missing or repeated
  // call.
  l.Completed();
  EXPECT_EQ(completions, 1);
}

TEST_F(LevelFlowTest, TheOpeningCameraTakesAnOffsetButNeverTheLastAndTheDestinationCameraFramesTheDestination) {
  const engine::Vec3 first{0, 5, -12}, last{40, 40, 40};
  beforeCreation = [&] {
    setup->instCamera = &engine::GameObject::create("InstCam").addComponent<platform::VirtualCamera>();
    setup->destCamera = &engine::GameObject::create("DestCam").addComponent<platform::VirtualCamera>();
    // With two offsets the last one is never picked, so the result must be the spawn point plus
    // the first offset whatever the random draw gives. The second entry lies far away, so picking
    // it would clearly miss the 0.01 tolerance.
    setup->positionOffsetsInitCam = {first, last};
    setup->positionOffsetsDestCam = {first};
    setup->LevelCompleteObject->transform().setPosition({7, 0, 300});
  };
  // Several seeds are tried because a single draw could give the first offset by chance. Seeding
  // comes after the restart and before play, so that it governs the draw made while the level
  // opens.
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    restartEngine();
    engine::Random::seed(seed);
    play(1);
    frames(1);
    const engine::Vec3 spawn = allLevels[1]->instantiationPoint->position();
    EXPECT_LT(engine::distance(setup->instCamera->transform().position(), spawn + first), 0.01f);
    EXPECT_EQ(setup->instCamera->follow(), allLevels[1]->instantiationPoint.get());
    EXPECT_EQ(setup->instCamera->lookAt(), allLevels[1]->instantiationPoint.get());
    // The object was put at (7, 0, 300) and the single offset is (0, 5, -12), so the camera is
    // expected at (7, 5, 288).
    EXPECT_LT(engine::distance(setup->destCamera->transform().position(), engine::Vec3{7, 0, 300} + first), 0.01f)
        << "a list of one always gives that entry";
    EXPECT_EQ(setup->destCamera->lookAt(), &setup->LevelCompleteObject->transform());
  }
}

TEST_F(LevelFlowTest, TheOpeningViewHoldsItsSecondsOrEndsWhenTheEngineStarts) {
  struct Case {
    bool startEngine;
    double seconds;
    bool stillOn;
  };
  // The view lasts 3.0 seconds and the wait is 0.02 shorter than the listed time. The first case
  // thus checks at 2.88, before the end, and the second at 3.08, after it. The third starts the
  // engine and checks at 0.08, so only the early ending can have switched the camera off.
  for (const Case c : {Case{false, 2.9, true}, Case{false, 3.1, false}, Case{true, 0.1, false}}) {
    SCOPED_TRACE(testing::Message() << (c.startEngine ? "engine started, " : "") << c.seconds << " s");
    restartEngine();
    beforeCreation = [&] {
      setup->instCamera = &engine::GameObject::create("InstCam").addComponent<platform::VirtualCamera>();
      setup->openingViewSeconds = 3.0f;
    };
    play(0); // the first frame places the camera and starts the opening view's clock
    if (c.startEngine) gc->StartEngineNow();
    seconds(c.seconds - 0.02);
    EXPECT_EQ(setup->instCamera->enabled(), c.stillOn);
    EXPECT_EQ(setup->isInvoking("EndOpeningView"), c.stillOn) << "an early end cancels the timed one";
  }
}

// The level has a starting camera in all three cases, so the easy parking case shows that the
// parking pose takes precedence over it, while hard parking uses the starting pose like a career
// level.
TEST_F(LevelFlowTest, EasyParkingAndAStartingCameraPlaceTheOpeningCameraOnTheirPose) {
  struct Case {
    ModeType mode;
    bool startingCamera;
    const char* pose;
  };
  for (const Case c : {Case{ModeType::EasyParking, true, "ParkingPose"}, Case{ModeType::Career, true, "StartPose"},
                       Case{ModeType::HardParking, true, "StartPose"}}) {
    SCOPED_TRACE(c.pose);
    restartEngine();
    setMode(0, LevelSetup{c.mode});
    beforeCreation = [&] {
      setup->instCamera = &engine::GameObject::create("InstCam").addComponent<platform::VirtualCamera>();
      auto& parking = engine::GameObject::create("ParkingPose");
      parking.transform().setPositionAndRotation({1, 2, 3}, engine::quatFromEuler({10, 20, 0}));
      setup->parkingModePosition = &parking.transform();
      auto& start = engine::GameObject::create("StartPose");
      start.transform().setPositionAndRotation({-5, 8, 9}, engine::quatFromEuler({0, 45, 0}));
      allLevels[0]->startingCamera = c.startingCamera;
      allLevels[0]->startingCameraPosition = &start.transform();
    };
    play(0);
    frames(1);
    const auto* pose = engine::GameObject::find(c.pose);
    // Stops the test here if the pose object was not found, since the next lines dereference it.
    ASSERT_NE(pose, nullptr);
    EXPECT_LT(engine::distance(setup->instCamera->transform().position(), pose->transform().position()), 0.01f);
    EXPECT_LT(engine::angleBetween(setup->instCamera->transform().rotation(), pose->transform().rotation()), 0.1f);
  }
}

TEST_F(LevelFlowTest, TheLevelManagerHandsTheControllerToTheWaterTriggersAndTheItemsShowTheHud) {
  waterCollision* water = nullptr;
  beforeCreation = [&] {
    water = &engine::GameObject::create("Water").addComponent<waterCollision>();
    // The null entry checks that an empty slot does not keep the real trigger from getting its
    // controller.
    manager->waterCollisions = {water, nullptr};
  };
  play(0);
  EXPECT_EQ(LevelManager::instance.get(), manager);
  frames(1);
  EXPECT_EQ(water->gameManagerScript.get(), gc);
  // The items are created on their own, with no link to the level flow set here, so enableButtons
  // has to reach the HUD panel without being given the controller.
  auto& items = engine::GameObject::create("Items").addComponent<LvlItems>();
  items.enableButtons();
  EXPECT_TRUE(gc->hudPanel->activeSelf());
}

// A response on each level listens to the same shared event, so one Raise reaches them all and the
// filtering has to happen in the response itself.
TEST_F(LevelFlowTest, ALevelEventResponseAnswersOnlyInTheLevelBeingPlayed) {
  auto channel = std::make_shared<GameEvent>("onHitCp");
  std::vector<std::string> answered;
  beforeCreation = [&] {
    for (Level* l : allLevels) {
      auto& r = l->gameObject().addComponent<LevelEventResponse>();
      r.listener.Event_ = channel;
      const std::string name = l->gameObject().name();
      // The name is captured by copy because the local variable ends with each loop pass, while
      // answered outlives the listeners' use and is captured by reference.
      r.toInvokeOnEventRaisedForThisLevel.addListener([&answered, name] { answered.push_back(name); });
    }
  };
  play(1);
  channel->Raise();
  // Comparing the whole list proves both that level 1 answered once and that the other levels
  // stayed silent.
  EXPECT_EQ(answered, std::vector<std::string>{"Level1"});
}

// Installs a preference store of its own for the length of each test, so that a stored vehicle
// cannot carry over from one test to the next.
class VehicleDatabaseTest : public testing_support::EngineTest {
protected:
  VehicleDatabaseTest() { platform::PreferenceStore::install(&store); }
  ~VehicleDatabaseTest() override {
    // The engine is inherited and would otherwise be destroyed after the store member. Resetting
    // it first means that objects torn down with it still find a store installed.
    engine_.reset();
    platform::PreferenceStore::install(nullptr);
  }
  VehicleDatabase& database(int count) {
    auto& g = engine::GameObject::create("Showroom");
    // The object stays inactive until the camera and the list are filled in, so that whatever the
    // component does on becoming active sees complete data.
    g.setActive(false);
    auto& db = g.addComponent<VehicleDatabase>();
    db.virtCam = &engine::GameObject::create("FreeLook").addComponent<platform::VirtualCamera>();
    for (int i = 0; i < count; ++i)
      db.allVehicles.push_back(
          {"Bus " + std::to_string(i), 1000 * i, &engine::GameObject::create("Model" + std::to_string(i))});
    g.setActive(true);
    return db;
  }
  platform::PreferenceStore store;
};

TEST_F(VehicleDatabaseTest, NextAndPreviousWrapAroundAndTheCameraShowsTheVehicle) {
  // Must come before database is called, because the counter is expected to hold the stored
  // vehicle as soon as the object has been activated.
  ProgressManager::SetSelectedVehicle(3);
  VehicleDatabase& db = database(4);
  EXPECT_EQ(db.counter, 3) << "starts on the stored vehicle";
  // With four vehicles the indices run from 0 to 3: stepping on from 3 wraps to 0, and stepping
  // back from 0 wraps to 3 and then goes to 2.
  db.NextVehicle();
  EXPECT_EQ(db.counter, 0);
  EXPECT_EQ(db.virtCam->lookAt(), &db.allVehicles[0].VehicleObject->transform());
  EXPECT_EQ(db.virtCam->follow(), &db.allVehicles[0].VehicleObject->transform());
  db.PreviousVehicle();
  EXPECT_EQ(db.counter, 3);
  EXPECT_EQ(db.virtCam->lookAt(), &db.allVehicles[3].VehicleObject->transform());
  db.PreviousVehicle();
  EXPECT_EQ(db.counter, 2);
  // Going to 1 and then stepping on gives 2, which shows that a direct jump also moves the counter
  // that the next step starts from.
  db.GoToVehicle(1);
  db.NextVehicle();
  EXPECT_EQ(db.counter, 2);
  EXPECT_EQ(db.virtCam->follow(), &db.allVehicles[2].VehicleObject->transform());
}

TEST_F(VehicleDatabaseTest, AnEmptyListOrAMissingVehicleLeavesTheCameraAlone) {
  // With no vehicles there is no index to wrap to, so both steps must return without touching the
  // list or the camera.
  VehicleDatabase& db = database(0);
  db.NextVehicle();
  db.PreviousVehicle();
  EXPECT_EQ(db.virtCam->lookAt(), nullptr);
  engine::LogCapture log;
  VehicleDatabase& two = database(2);
  // Two vehicles have the indices 0 and 1, so 5 is refused with a log line. The camera target is
  // still null, which also shows that creating the database does not aim the camera by itself.
  two.GoToVehicle(5);
  EXPECT_EQ(two.virtCam->lookAt(), nullptr);
  EXPECT_TRUE(log.contains("no vehicle 5"));
}

} // namespace
