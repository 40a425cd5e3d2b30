/*
 * The lever turns clicks and a raised event into a gear, a handle colour and a scrollbar position,
 * while the gearbox display works the other way, polling the gear label and passing changes to the
 * animator.
 */
#include "driving/gear_controls.h"

namespace {
const platform::Color kReverseHandle = platform::colors::red;
const platform::Color kForwardHandle = platform::colors::green;
} // namespace

void GearButton::onEnable() {
  GameEventListenerMB::onEnable();
  engine::VehicleSettings::global().autoReverse = false;
}

void GearButton::ClickButton() {
  if (isForward) {
    isForward = false;
    ShowReverse();
  } else {
    isForward = true;
    ShowForward();
  }
}

void GearButton::ShowReverse() {
  if (gearHandle) gearHandle->color = kReverseHandle;
  if (scrollbar) scrollbar->setValue(1.0f);
  if (button) {
    button->engageGear(2);
    button->refreshDisplay();
  }
}

void GearButton::ShowForward() {
  if (gearHandle) gearHandle->color = kForwardHandle;
  if (scrollbar) scrollbar->setValue(0.0f);
  if (button) {
    button->engageGear(0);
    button->refreshDisplay();
  }
}

void GearButton::OnEventRaised() {
  GameEventListenerMB::OnEventRaised();
  response.invoke();
  isForward = true;
  // isForward changes at once; the handle and the engaged gear follow 0.05 seconds later.
  invoke("ShowForward", 0.05f, [this] { ShowForward(); });
}

void GearboxController::update() {
  const bool automatic = engine::VehicleSettings::global().automaticGear;
  if (automatic != lastCheck) {
    if (canvasGroup) {
      canvasGroup->interactable = !automatic;
      canvasGroup->alpha = automatic ? 0.0f : 1.0f;
    }
    lastCheck = automatic;
  }
  if (!gearLabel) return;
  const std::string& text = gearLabel->text;
  if (text == oldNum) return;
  // oldNum is left alone too, so going from 3 through N back to 3 sends the animator nothing.
  if (text == "N") return; // neutral leaves the stick where it was
  // R becomes 0 and 1 to 6 their own number. Other text stays at -1 and leaves the stick as it is,
  // though oldNum still records it.
  int number = -1;
  if (text == "R")
    number = 0;
  else if (text.size() == 1 && text[0] >= '1' && text[0] <= '6')
    number = text[0] - '0';
  if (number >= 0 && animatorController) animatorController->setInteger("GearNumber", number);
  oldNum = text;
}

void EngineButton::OnEventRaised() {
  GameEventListenerMB::OnEventRaised();
  response.invoke();
  // The bound response above runs either way; this one is skipped once GetPressed has been called.
  if (!hasBeenPressed) toDoIfOtherButtonPressed.invoke();
}
