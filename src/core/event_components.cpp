/*
 * Callbacks pass their signal straight on: a raise starts a delayed clip, clicks reach the
 * feedback manager, and button or trigger events invoke designer-bound responses.
 */
#include "core/event_components.h"

#include "route/feed_back_manager_open_world.h"

void AudioPlayGameEventListener::OnEventRaised() {
  // Source and clip are looked up when the delay ends, so a clip swapped meanwhile is the one
  // played.
  invoke("PlayOneShotAudio", delayTime, [this] {
    if (auto* source = getComponent<platform::AudioSource>(); source && oneShotClip) source->playOneShot(oneShotClip);
  });
}

void ButtonClickGameEvent::onEnable() {
  button_ = getComponent<platform::Button>();
  if (!button_) return;
  clickId_ = button_->onClick.addListener([] {
    if (FeedBackManagerOpenWorld* fb = FeedBackManagerOpenWorld::instance.get()) fb->UIButtonClick.play();
  });
}

void ButtonClickGameEvent::onDisable() {
  // Paired with onEnable, so enabling again does not stack a second listener and double the click
  // feedback.
  if (button_) button_->onClick.removeListener(clickId_);
  clickId_ = 0;
}

void EventTriggButton::pointerDown(engine::Vec2 p) {
  Button::pointerDown(p);
  onDown.invoke();
}

void EventTriggButton::pointerUp(engine::Vec2 p, bool inside) {
  Button::pointerUp(p, inside);
  onUp.invoke();
}

void OnPlayerTriggerEvent::onTriggerEnter(engine::Collider& other) {
  if (other.compareTag("Player") && ShouldInvoke) onEnterTrigger.invoke();
}

void OnPlayerTriggerEvent::onTriggerExit(engine::Collider& other) {
  if (other.compareTag("Player") && ShouldInvoke) onExitTrigger.invoke();
}
