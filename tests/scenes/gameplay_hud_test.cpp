// The gameplay HUD as the player works it, with pointer clicks on the widgets: a button and its
// key run the same action, the level timer runs on while a bus stop hides the HUD, the chat
// log scrolls to its newest message and the message panel closes with its button.

#include <gtest/gtest.h>
#include <string>

#include "core/game_controller_script.h"
#include "core/time_controller.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "platform/window.h"
#include "route/bus_stop_parking.h"
#include "route/message_system_controller.h"
#include "route/passenger_msgs_controller.h"
#include "support/gameplay_fixture.h"

using namespace engine;
using State = GameControllerScript::GameState;

namespace {

class GameplayHudTest : public testing_support::GameplayPointerFixture {
protected:
  // Panels and rows are compared by their rectangles on the screen, so they can be set against
  // each other whatever their parents are.
  static platform::Rect rectOf(Transform& t) { return platform::RectTransform::of(t.gameObject()).screenRect(); }
};

// Pointer and keys are mixed on the same state. The lights go on by a click and off by the key,
// which works only if both drive one toggle.
TEST_F(GameplayHudTest, AButtonAndItsShortcutRunTheSameAction) {
  GameControllerScript& gc = play(0);
  click("HUD/HudPanel/PauseButton");
  EXPECT_EQ(gc.currentState, State::isPause);
  click("Dialogues/PauseDialogue/Card/Resume");
  EXPECT_EQ(gc.currentState, State::isGamePlay);
  press(actions::kBack);
  EXPECT_EQ(gc.currentState, State::isPause);
  press(actions::kPause);
  EXPECT_EQ(gc.currentState, State::isGamePlay);

  click("HUD/HudPanel/EngineButton");
  seconds(2);
  EXPECT_TRUE(VehiclePhysics::playerVehicle()->engineRunning());
  click("HUD/HudPanel/LightsButton");
  EXPECT_TRUE(gc.fullLightImage->activeSelf());
  press(actions::kHeadlights);
  EXPECT_FALSE(gc.fullLightImage->activeSelf());
}

TEST_F(GameplayHudTest, TheLevelTimerRunsOnWhileABusStopHidesTheHud) {
  GameControllerScript& gc = play(3); // a timed level with bus stops
  ASSERT_TRUE(gc.level && gc.level->useTimer);
  press(actions::kEngine);
  seconds(1);
  TimeController* timer = TimeController::instance.get();
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(timer->startTimer);
  ASSERT_TRUE(timer->timerText);
  // The time is shown inside the HUD, which the stop switches off, so the countdown must not
  // depend on its own text being active.
  EXPECT_EQ(timer->timerText->transform().parent()->gameObject().name(), "TimerPanel");

  BusStopParking* stop = findObjectsOfType<BusStopParking>().front();
  VehiclePhysics* bus = VehiclePhysics::playerVehicle();
  auto* body = bus->gameObject().getComponentInChildren<BoxCollider>();
  ASSERT_NE(body, nullptr);
  stop->onTriggerEnter(*body);
  ASSERT_FALSE(gc.hudPanel->activeSelf()) << "the stop hides the HUD";
  const float before = timer->totalTime;
  seconds(3);
  // The time counts down: from 100 s it must read 97 s, give or take a tenth.
  EXPECT_NEAR(timer->totalTime, before - 3.0f, 0.1f) << "the level time runs on at the stop";

  // Waits up to 30 s in steps of 0.1 s and leaves as soon as the HUD is back, so the stop's exact
  // length does not matter.
  for (int i = 0; i < 300 && !gc.hudPanel->activeSelf(); ++i) seconds(0.1);
  ASSERT_TRUE(gc.hudPanel->activeSelf()) << "the stop gives the HUD back";
  // One frame lets the text catch up with the time that ran while it was hidden.
  frames(1);
  EXPECT_EQ(timer->timerText->text, TimeController::FormatLevelTime(timer->totalTime));
}

TEST_F(GameplayHudTest, TheChatLogScrollsToItsNewestMessage) {
  play(0);
  PassengerMsgsController* chat = PassengerMsgsController::instance.get();
  ASSERT_NE(chat, nullptr);
  click("HUD/HudPanel/ChatButton");
  ASSERT_GT(chat->chatTransform->localScale().x, 0.5f) << "the button opens the log";
  for (int i = 0; i < 12; ++i) {
    chat->createNewDriverMsg("Message " + std::to_string(i));
    frames(1);
  }
  frames(2);
  auto* view = chat->chatTransform->gameObject().getComponent<platform::ScrollRect>();
  ASSERT_NE(view, nullptr) << "the log is a scroll view";
  const platform::Rect window = rectOf(*chat->chatTransform);
  Transform& rows = *chat->MsgContainerParent;
  ASSERT_EQ(rows.childCount(), 12);
  // Without this overflow each row would fit and the scrolling checks below would mean nothing.
  ASSERT_GT(rectOf(rows).height, window.height) << "the messages overflow the panel";
  // A row counts as in view only if it lies wholly inside the panel, with half a unit of slack at
  // either edge for rounding.
  auto inView = [&](int row) {
    const platform::Rect r = rectOf(*rows.child(row));
    return r.y >= window.y - 0.5f && r.yMax() <= window.yMax() + 0.5f;
  };
  EXPECT_TRUE(inView(11)) << "the newest message is in view";
  EXPECT_FALSE(inView(0));

  // The wheel over the log brings the first messages back.
  for (int i = 0; i < 20; ++i) platform::EventSystem::scrollWheel(window.center(), 1.0f);
  frames(2);
  EXPECT_TRUE(inView(0));
  EXPECT_FALSE(inView(11));
}

TEST_F(GameplayHudTest, TheMessagePanelClosesWithItsButton) {
  play(0);
  MessageSystemController* messages = MessageSystemController::instance.get();
  ASSERT_NE(messages, nullptr);
  auto panelY = [] {
    return platform::RectTransform::of(*GameObject::find("HUD/HudPanel/MessagePanel")).anchoredPosition.y;
  };
  const float hidden = panelY();
  // A fine that would stay for 2.5 s.
  Input::setKey(KeyCode::H, true);
  frames(1);
  Input::setKey(KeyCode::H, false);
  seconds(1.0);
  // A smaller y is further down here, so sliding into view lowers it by more than 100.
  ASSERT_LT(panelY(), hidden - 100.0f) << "the panel slid down into view";
  click("HUD/HudPanel/MessagePanel/Close");
  // Only about 1.6 s have passed since the fine, less than its 2.5 s, so the button and not the
  // fine's own end must have closed the panel.
  seconds(0.6);
  EXPECT_FLOAT_EQ(panelY(), hidden) << "the close button slid it back up early";
  // The early close must count as a single hiding.
  EXPECT_EQ(messages->hiddenCount, 1);
}

} // namespace
