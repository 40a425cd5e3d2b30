// The passengers' gauges, chat log and the message panel as the player sees them in the
// gameplay scene.

#include <gtest/gtest.h>

#include "core/game_controller_script.h"
#include "core/points_controller.h"
#include "core/progress_manager.h"
#include "platform/preference_store.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "route/message_system_controller.h"
#include "route/passenger_feedback_controller.h"
#include "route/passenger_msgs_controller.h"
#include "scenes/gameplay_scene.h"
#include "scenes/scene_registry.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

// Plays level 0 for each test and checks what the HUD shows after a key press or a deduction. The
// constructor starts the level, then takes the two controllers from their static instances. The
// tests act through Input or the feedback controller, let game time run, and read back texts,
// sprites and the panel's position.
class GameplayPassengersTest : public testing_support::GameplaySceneFixture {
protected:
  GameplayPassengersTest() {
    play(0);
    // Read after play() has started the level. ASSERT_* can't be used in a constructor, so each
    // test checks the pointer it needs.
    pf = PassengerFeedBackController::insatnce.get();
    messages = MessageSystemController::instance.get();
  }
  // Gives 0 when no panel is found; if it is missing throughout, the slide check still fails, as 0
  // is not below 0 - 100.
  float panelY() {
    GameObject* panel = GameObject::find("MessagePanel");
    return panel ? platform::RectTransform::of(*panel).anchoredPosition.y : 0.0f;
  }
  PassengerFeedBackController* pf = nullptr;
  MessageSystemController* messages = nullptr;
};

TEST_F(GameplayPassengersTest, TheHKeySlidesAFineInAndOutOfTheMessagePanel) {
  ASSERT_NE(messages, nullptr);
  const float hidden = panelY();
  const int points = PointsController::instance->myPoints;
  Input::setKey(KeyCode::H, true);
  frames(1);
  Input::setKey(KeyCode::H, false);
  seconds(1.0);
  EXPECT_EQ(messages->Msgtext->text, "Fine: -100pts");
  EXPECT_LT(panelY(), hidden - 100.0f) << "the panel slid down into view";
  seconds(2.5);
  EXPECT_FLOAT_EQ(panelY(), hidden);
  // The fine is only a message here: the points stay as they were before the key.
  EXPECT_EQ(PointsController::instance->myPoints, points);
}

TEST_F(GameplayPassengersTest, DeductionsTurnTheSmileyAndThePassengersTalkInTheChat) {
  ASSERT_NE(pf, nullptr);
  ASSERT_TRUE(pf->PassengersSatisfactionImage);
  EXPECT_EQ(pf->PassengersSatisfactionImage->sprite, pf->SatisfiedSmiley);
  // Two deductions lead to 70%, a third to 40% and a fourth to 0%, so the steps are unequal: 30,
  // then 40. The average face holds at both 70% and 40%, and the angry one shows at 0%.
  pf->deductPassengersSatisfactionPoint(0);
  pf->deductPassengersSatisfactionPoint(0);
  seconds(0.1);
  EXPECT_EQ(pf->PassengersSatisfactionPercentText->text, "70%");
  EXPECT_EQ(pf->PassengersSatisfactionImage->sprite, pf->AverageSmiley);
  seconds(2.0);
  auto* chat = PassengerMsgsController::instance.get();
  ASSERT_NE(chat, nullptr);
  EXPECT_GE(chat->MsgContainerParent->childCount(), 1);
  EXPECT_TRUE(chat->notificationIcon->activeSelf());
  EXPECT_FALSE(pf->psngrFeedBacksMsgsText->text.empty());
  pf->deductPassengersSatisfactionPoint(0);
  seconds(0.1);
  EXPECT_EQ(pf->PassengersSatisfactionPercentText->text, "40%");
  EXPECT_EQ(pf->PassengersSatisfactionImage->sprite, pf->AverageSmiley);
  pf->deductPassengersSatisfactionPoint(0);
  seconds(0.1);
  EXPECT_EQ(pf->PassengersSatisfactionPercentText->text, "0%");
  EXPECT_EQ(pf->PassengersSatisfactionImage->sprite, pf->AngrySmiley);
}

} // namespace
