#pragma once
// The passengers' gauges, the level's points, the message panel and the chat log of the
// gameplay HUD, and a seat count, on the simulated clock.

#include <algorithm>
#include <array>
#include <string>

#include "core/game_controller_script.h"
#include "core/level.h"
#include "core/points_controller.h"
#include "platform/ui.h"
#include "route/message_system_controller.h"
#include "route/passenger_enter_exit_controller.h"
#include "route/passenger_feedback_controller.h"
#include "route/passenger_msgs_controller.h"
#include "scenes/gameplay_hud.h"
#include "support/engine_test.h"

namespace passengers_test {

using engine::GameObject;

class PassengersTest : public testing_support::EngineTest {
protected:
  PassengersTest() {
    GameObject& flowObj = GameObject::create("GameController");
    flowObj.setActive(false);
    flow = &flowObj.addComponent<GameControllerScript>();
    level = &flowObj.addComponent<Level>();
    flow->level = level;
    GameControllerScript::instance = flow;

    // The gameplay HUD: the gauges, the speech bubble, the chat log, the message panel and
    // the points; the seat count is the bus's.
    scenes::buildGameplayHud(*flow);
    seats = &GameObject::create("Bus").addComponent<PassengerEnterExitController>();
    points = PointsController::instance.get();
    messages = MessageSystemController::instance.get();
    chat = PassengerMsgsController::instance.get();
    pf = PassengerFeedBackController::insatnce.get();
    chat->driverProfileIcon = "Driver";
    frames(1);
    points->myPoints = 500;
  }
  ~PassengersTest() override { GameControllerScript::isOldTruckLevel = false; }

  // The texts of the chat log, oldest first.
  std::vector<std::string> chatTexts() const {
    std::vector<std::string> out;
    for (engine::Transform* m : chat->MsgContainerParent->children())
      out.push_back(m->child(1)->gameObject().getComponent<platform::Text>()->text);
    return out;
  }
  template <std::size_t N>
  static bool oneOf(const std::string& s, const std::array<const char*, N>& texts) {
    return std::any_of(texts.begin(), texts.end(), [&](const char* t) { return s == t; });
  }

  GameControllerScript* flow = nullptr;
  Level* level = nullptr;
  PassengerEnterExitController* seats = nullptr;
  PointsController* points = nullptr;
  MessageSystemController* messages = nullptr;
  PassengerMsgsController* chat = nullptr;
  PassengerFeedBackController* pf = nullptr;
};

} // namespace passengers_test
