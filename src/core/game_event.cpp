/*
 * Carries a raise from a channel to the listeners registered on it. A component registers its
 * record when enabled and adds a callback that calls its own virtual OnEventRaised; Raise then
 * reaches the record, the record runs its callbacks, and the component's override reacts. The
 * channel keeps raw pointers, so disabling and destruction both take the record off again.
 */
#include "core/game_event.h"

#include <algorithm>

#include "core/text_format.h"

// Walking down from the end keeps the indexes still to visit valid when a listener removes itself:
// with three records, removing index 2 leaves 1 and 0 in place.
void GameEvent::Raise() {
  for (int i = static_cast<int>(listeners.size()) - 1; i >= 0; --i) {
    // A listener above may have unregistered records: never step past the end.
    if (i >= static_cast<int>(listeners.size())) continue;
    listeners[static_cast<size_t>(i)]->OnEventRaised();
  }
}

void GameEvent::RegisterListener(GameEventListener* l) { listeners.push_back(l); }

void GameEvent::UnregisterListener(GameEventListener* l) {
  auto it = std::find(listeners.begin(), listeners.end(), l);
  if (it != listeners.end()) listeners.erase(it);
}

bool GameEvent::Contains(const GameEventListener* l) const {
  return std::find(listeners.begin(), listeners.end(), l) != listeners.end();
}

void GameEventListener::RegisterSelf() {
  if (Event_) Event_->RegisterListener(this);
}

void GameEventListener::UnregisterSelf() {
  if (Event_ && Event_->Contains(this)) Event_->UnregisterListener(this);
}

void GameEventListener::OnEventRaised() { eventRaise.invoke(); }

// A record may be registered more than once and each removal takes one, hence the loop.
GameEventListener::~GameEventListener() {
  // A channel outlives its listeners: never leave a dangling record behind.
  if (Event_)
    while (Event_->Contains(this)) Event_->UnregisterListener(this);
}

void GameEventListenerMB::onEnable() {
  listener.RegisterSelf();
  raiseId_ = listener.eventRaise.addListener([this] { OnEventRaised(); });
}

void GameEventListenerMB::onDisable() {
  listener.eventRaise.removeListener(raiseId_);
  raiseId_ = 0;
  listener.UnregisterSelf();
}

void GameEventListenerMB::OnEventRaised() {
  if (debug)
    engine::Log::info(FormatText("Event_{0}_Raised_on_{1}",
                                 {listener.Event_ ? listener.Event_->name() : std::string(), gameObject().name()}));
}

void GameEventListenerResponse::OnEventRaised() {
  GameEventListenerMB::OnEventRaised();
  if (delay)
    invoke("DelayedAction", delayTime, [this] { toInvokeOnRaise.invoke(); });
  else
    toInvokeOnRaise.invoke();
}

void DelayedResponsePlay::PlayEventDelay(float delayTime) {
  invoke("PlayNow", delayTime, [this] { PlayNow(); });
}

void DelayedResponsePlay::PlayNow() { toPlay.invoke(); }
