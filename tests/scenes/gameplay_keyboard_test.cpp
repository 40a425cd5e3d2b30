// The keyboard in the gameplay scene at a low frame rate: a key tapped between two polls of the
// window (down and up before the game saw a frame) still does what it is for.

#include <gtest/gtest.h>

#include "core/game_controller_script.h"
#include "platform/presentation/input_mapper.h"
#include "platform/vehicle_physics.h"
#include "platform/window.h"
#include "support/gameplay_fixture.h"

using namespace engine;
using State = GameControllerScript::GameState;
using platform::detail::inputMapper;

namespace {

class GameplayKeyboardTest : public testing_support::GameplaySceneFixture {
protected:
  GameplayKeyboardTest() {
    // Keys reach the game through the presentation's input step, as from the window.
    platform::PresentationConfig c;
    platform::Presentation::install(eng(), c);
  }
  ~GameplayKeyboardTest() override { inputMapper().reset(); }
  // The key goes down and up again before the next frame polls it.
  void tap(KeyCode k) {
    inputMapper().key(k, true);
    inputMapper().key(k, false);
    frames(2);
  }
};

TEST_F(GameplayKeyboardTest, AQuickTapOfPPausesAndAnotherResumes) {
  GameControllerScript& gc = play(0);
  ASSERT_EQ(gc.currentState, State::isGamePlay);
  tap(KeyCode::P);
  EXPECT_EQ(gc.currentState, State::isPause);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(gc.pauseDialogue->activeSelf());
  tap(KeyCode::P);
  EXPECT_EQ(gc.currentState, State::isGamePlay);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameplayKeyboardTest, AQuickTapOfIStartsTheEngine) {
  play(0);
  VehiclePhysics* bus = VehiclePhysics::playerVehicle();
  ASSERT_NE(bus, nullptr);
  ASSERT_FALSE(bus->engineRunning());
  tap(KeyCode::I);
  seconds(2);
  EXPECT_TRUE(bus->engineRunning());
}

} // namespace
