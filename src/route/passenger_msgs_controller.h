#pragma once
// The chat log of the passengers and the driver: a scrolling list that only grows. Each message
// is made from a template whose child 0 is the sender's picture and child 1 the text.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class PassengerMsgsController : public engine::Behaviour {
public:
  static inline engine::Ref<PassengerMsgsController> instance;

  engine::Ref<engine::Transform> chatTransform;
  engine::Ref<engine::Transform> psngrFeedBacksTransform;
  engine::Ref<engine::Transform> MsgContainerParent;
  engine::TemplateRef passengerMsgPrefab;
  engine::TemplateRef driverMsgPrefab;
  std::vector<std::string> passengersProfileIcons; // sprite names
  std::string driverProfileIcon;
  engine::Ref<platform::Scrollbar> sliderBar;
  engine::Ref<engine::GameObject> notificationIcon;

  void createNewPassengerMsg(const std::string& Msg);
  void createNewDriverMsg(const std::string& Msg);
  void hidechat();
  void hidePsngrFeedBacks();

protected:
  void awake() override { instance = this; }

private:
  void createMsg(const engine::TemplateRef& prefab, const std::string& icon, const std::string& Msg);
};
