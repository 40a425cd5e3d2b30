#pragma once
// Event channels: an authored object shared by reference between the component that raises it
// and the listener components that react. Channels outlive scenes; listeners register while
// they are enabled.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

class GameEventListener;

class GameEvent {
public:
  explicit GameEvent(std::string name = "GameEvent") : name_(std::move(name)) {}
  virtual ~GameEvent() = default;

  // Calls every registered listener, last registered first. The list is read afresh at every
  // step, so a listener may unregister itself while it is being called.
  void Raise();
  // Appends (a record registered twice is called twice).
  void RegisterListener(GameEventListener* l);
  // Removes the first occurrence; an unknown record is ignored.
  void UnregisterListener(GameEventListener* l);
  bool Contains(const GameEventListener* l) const;
  int ListenerCount() const { return static_cast<int>(listeners.size()); }

  // The asset's name (used in debug log lines only).
  const std::string& name() const { return name_; }

  std::vector<GameEventListener*> listeners;

private:
  std::string name_;
};

// A channel carrying one value, filled by the raiser just before raising.
template <class T>
class GameEventV : public GameEvent {
public:
  using GameEvent::GameEvent;
  T toAssign{};
};

// The spawned player vehicle, for example.
using GameEventVObject = GameEventV<engine::Ref<engine::GameObject>>;
// No raiser in the game uses it; it exists for designers.
using GameEventVInt = GameEventV<int>;

using GameEventRef = std::shared_ptr<GameEvent>;

// The record a listener component holds: the channel and the callbacks run on a raise.
class GameEventListener {
public:
  GameEventRef Event_;
  engine::Response eventRaise;

  void RegisterSelf();
  void UnregisterSelf();
  // Runs the callbacks of eventRaise in the order added.
  virtual void OnEventRaised();
  virtual ~GameEventListener();
};

// Base of the listener components: registers its record while enabled.
class GameEventListenerMB : public engine::Behaviour {
public:
  GameEventListener listener;
  bool debug = false;

  // Logs "Event_{0}_Raised_on_{1}" when debug is set; overriding components call it as they need.
  virtual void OnEventRaised();

protected:
  void onEnable() override;
  void onDisable() override;

private:
  engine::Response::ListenerId raiseId_ = 0;
};

// Runs a designer-bound response when the channel is raised, optionally after a delay.
class GameEventListenerResponse : public GameEventListenerMB {
public:
  engine::Response toInvokeOnRaise;
  bool delay = false;
  float delayTime = 0.0f;

  void OnEventRaised() override;
};

// Plays its response after a delay (or at once).
class DelayedResponsePlay : public engine::Behaviour {
public:
  engine::Response toPlay;

  void PlayEventDelay(float delayTime);
  void PlayNow();
};
