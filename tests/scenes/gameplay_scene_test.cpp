/*
 * Opens levels in the gameplay scene and checks what a player would find there: the right level
 * and vehicle, working keys, and progress saved after a clear. Each test calls the fixture's play
 * with a level index, then presses keys, lets simulated time pass and reads the controller, the
 * time scale and the saved progress. Indices count from 0 while names count from 1, so play(3)
 * opens "Level 4". After a scene change the controller and vehicle must be fetched again.
 */
#include <gtest/gtest.h>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "core/developer_mode.h"
#include "core/game_controller_script.h"
#include "core/level_controller.h"
#include "core/mts.h"
#include "core/pref_keys.h"
#include "core/progress_manager.h"
#include "platform/preference_store.h"
#include "platform/vehicle_physics.h"
#include "scenes/gameplay_scene.h"
#include "scenes/scene_registry.h"
#include "support/gameplay_fixture.h"

using namespace engine;
using State = GameControllerScript::GameState;

namespace {

class GameplaySceneTest : public testing_support::GameplaySceneFixture {};

TEST_F(GameplaySceneTest, ALevelOpensWithItsVehicleAndEntersPlay) {
  GameControllerScript& gc = play(3);
  EXPECT_EQ(gc.currentState, State::isGamePlay);
  ASSERT_TRUE(gc.level);
  EXPECT_TRUE(gc.level->currentLevel);
  EXPECT_EQ(gc.level->gameObject().name(), "Level 4");
  EXPECT_EQ(gc.levelNumber->text, "Level 4");
  VehiclePhysics* bus = VehiclePhysics::playerVehicle();
  ASSERT_NE(bus, nullptr);
  const Vec3 spawn = gc.level->instantiationPoint->position();
  EXPECT_LT(distance(bus->transform().position(), spawn), 2.0f);
  EXPECT_FALSE(bus->engineRunning());
  EXPECT_TRUE(gc.cameraObj->activeInHierarchy()) << "the chase camera shows the spawned vehicle";
  // Only the chosen level is opened.
  int open = 0;
  for (const auto& l : gc.levelController->allLevels) open += l->levelElements->activeSelf() ? 1 : 0;
  EXPECT_EQ(open, 1);
}

// The scene is opened again for each row, so the player vehicle is looked up after every play and
// not kept from the row before.
TEST_F(GameplaySceneTest, SpecialVehiclesFollowTheLevel) {
  struct Case {
    int level;
    const char* vehicle;
  } cases[] = {{2, "SchoolBus"}, {5, "FireTruck"}, {9, "Boat"}, {20, "Truck"}, {35, "Truck"}, {0, "Bus"}};
  for (const Case& c : cases) {
    play(c.level);
    ASSERT_NE(VehiclePhysics::playerVehicle(), nullptr) << c.level;
    EXPECT_EQ(VehiclePhysics::playerVehicle()->gameObject().name(), c.vehicle) << "level " << c.level;
  }
}

TEST_F(GameplaySceneTest, KeysPauseResumeStartTheEngineAndClear) {
  // The switch is set before play so that the scene opens with it on; the diagnostics text is
  // checked straight after.
  DeveloperMode::setEnabled(true); // F9 is a developer shortcut
  GameControllerScript& gc = play(0);
  EXPECT_TRUE(gc.timeScaleText->gameObject().activeInHierarchy()) << "frame diagnostics with --dev";
  press(actions::kPause);
  EXPECT_EQ(gc.currentState, State::isPause);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(gc.pauseDialogue->activeSelf());
  // The same key serves two dialogues: here it resumes the paused game, and after the clear it
  // moves on to the next level. It has to work while the time scale is 0.
  press(actions::kSubmit);
  EXPECT_EQ(gc.currentState, State::isGamePlay);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  press(actions::kEngine);
  seconds(2);
  EXPECT_TRUE(VehiclePhysics::playerVehicle()->engineRunning());
  // The key is held for one frame and then released for one, so the game sees both the press and
  // the release.
  Input::setKey(KeyCode::F9, true);
  frames(1);
  Input::setKey(KeyCode::F9, false);
  frames(1);
  EXPECT_EQ(gc.currentState, State::isLevelClear);
  EXPECT_TRUE(gc.levelClearDialogue->activeSelf());
  // Clearing index 0 writes two records: level 0 is completed and level 1 is unlocked.
  EXPECT_TRUE(ProgressManager::GetLevelUnlocked(1));
  EXPECT_TRUE(ProgressManager::GetLevelCompleted(0));
  press(actions::kSubmit); // next level
  seconds(1);
  EXPECT_EQ(ProgressManager::GetSelectedLevel(), 1);
  // The controller is read through the instance because gc came from the scene that the next level
  // has replaced.
  EXPECT_EQ(GameControllerScript::instance->level->gameObject().name(), "Level 2");
}

TEST_F(GameplaySceneTest, F9ClearsNothingWithoutTheDeveloperSwitch) {
  GameControllerScript& gc = play(0);
  EXPECT_FALSE(gc.timeScaleText->gameObject().activeInHierarchy()) << "frame diagnostics are developer text";
  press(actions::kEngine);
  seconds(2);
  Input::setKey(KeyCode::F9, true);
  frames(1);
  Input::setKey(KeyCode::F9, false);
  // A whole second passes here, so a clear that came late would be caught as well.
  seconds(1);
  EXPECT_EQ(gc.currentState, State::isGamePlay);
  EXPECT_FALSE(ProgressManager::GetLevelCompleted(0));
}

TEST_F(GameplaySceneTest, TheLightSceneHoldsTheSameLevels) {
  GameControllerScript& gc = play(7, MTS::OPTIMIZEDGAMESCENE_INDEX);
  EXPECT_EQ(SceneManager::activeScene().buildIndex, MTS::OPTIMIZEDGAMESCENE_INDEX);
  EXPECT_EQ(gc.level->gameObject().name(), "Level 8");
  // The expected count is read from the level list itself, so adding a level does not break the
  // test.
  EXPECT_EQ(gc.levelController->allLevels.size(),
            content::loadLevelList(content::contentPath("levels/levels.json")).levels.size());
}

} // namespace
