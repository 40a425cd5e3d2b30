#pragma once
// The passengers' gauges with their HUD widgets, a seat count, the level's points, the message
// panel and the chat log, on the simulated clock.

#include <algorithm>
#include <array>
#include <string>

#include "core/game_controller_script.h"
#include "core/level.h"
#include "core/points_controller.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "route/message_system_controller.h"
#include "route/passenger_enter_exit_controller.h"
#include "route/passenger_feedback_controller.h"
#include "route/passenger_msgs_controller.h"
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

    GameObject& hud = GameObject::create("Hud");
    seats = &hud.addComponent<PassengerEnterExitController>();
    points = &hud.addComponent<PointsController>();
    points->myPointsText = &GameObject::create("Points", &hud.transform()).addComponent<platform::Text>();
    messages = &hud.addComponent<MessageSystemController>();
    messages->Msgtext = &GameObject::create("Msg", &hud.transform()).addComponent<platform::Text>();
    chat = &hud.addComponent<PassengerMsgsController>();
    chat->MsgContainerParent = &GameObject::create("Chat", &hud.transform()).transform();
    chat->passengersProfileIcons = {"P1", "P2"};
    chat->driverProfileIcon = "Driver";
    chat->passengerMsgPrefab = chat->driverMsgPrefab = engine::makeTemplate("ChatMsg", []() -> GameObject& {
      GameObject& root = GameObject::create("ChatMsg");
      root.addComponent<platform::Image>();
      GameObject::create("Picture", &root.transform()).addComponent<platform::Image>();
      GameObject::create("Text", &root.transform()).addComponent<platform::Text>();
      return root;
    });
    pf = &hud.addComponent<PassengerFeedBackController>();
    pf->PassengersSatisfactionImage = &GameObject::create("Smiley", &hud.transform()).addComponent<platform::Image>();
    pf->PassengersSatisfactionPercentText =
        &GameObject::create("Satisfaction", &hud.transform()).addComponent<platform::Text>();
    pf->hungerImage = &GameObject::create("Hunger", &hud.transform()).addComponent<platform::Image>();
    pf->PassengersHungerPercentText =
        &GameObject::create("HungerText", &hud.transform()).addComponent<platform::Text>();
    pf->psngrFeedBacksMsgsText = &GameObject::create("Bubble", &hud.transform()).addComponent<platform::Text>();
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
