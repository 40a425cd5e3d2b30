/*
 * Builds the chat entries of passengers and driver from their templates, both through createMsg,
 * and hides the chat or the speech bubble by scaling it flat.
 */
#include "route/passenger_msgs_controller.h"

void PassengerMsgsController::createNewPassengerMsg(const std::string& Msg) {
  if (passengersProfileIcons.empty()) {
    // Designers fill the pictures; without any the message keeps its template's picture.
    engine::Log::error("PassengerMsgsController: no passenger pictures to choose from");
    createMsg(passengerMsgPrefab, {}, Msg);
    return;
  }
  const int i = engine::Random::range(0, static_cast<int>(passengersProfileIcons.size()));
  createMsg(passengerMsgPrefab, passengersProfileIcons[static_cast<std::size_t>(i)], Msg);
}

void PassengerMsgsController::createNewDriverMsg(const std::string& Msg) {
  createMsg(driverMsgPrefab, driverProfileIcon, Msg);
}

// An entry with fewer than two children is added but left unfilled. The scrollbar and the
// notification icon are updated even when the template or the container is unset and no entry was
// made.
void PassengerMsgsController::createMsg(const engine::TemplateRef& prefab, const std::string& icon,
                                        const std::string& Msg) {
  if (prefab && MsgContainerParent) {
    engine::GameObject& m = engine::instantiate(*prefab, MsgContainerParent.get());
    engine::Transform& t = m.transform();
    if (t.childCount() > 1) {
      // An empty icon name means the template's own picture stays.
      if (auto* picture = t.child(0)->gameObject().getComponent<platform::Image>(); picture && !icon.empty())
        picture->sprite = icon;
      if (auto* text = t.child(1)->gameObject().getComponent<platform::Text>()) text->setText(Msg);
    }
  }
  if (sliderBar) sliderBar->setValue(0.0f);
  if (notificationIcon) notificationIcon->setActive(true);
}

void PassengerMsgsController::hidechat() {
  // Zero width hides the chat while its object stays active; the bubble below is flattened in
  // height instead.
  if (chatTransform) chatTransform->setLocalScale({0, 1, 1});
}

void PassengerMsgsController::hidePsngrFeedBacks() {
  if (psngrFeedBacksTransform) psngrFeedBacksTransform->setLocalScale({1, 0, 1});
}
