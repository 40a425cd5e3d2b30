#pragma once
// The small components that turn engine signals into responses and channel reactions: a
// delayed one-shot sound on a raise, the click feedback of buttons, a button with press and
// release responses, and a trigger volume that answers the player's vehicle.

#include "core/game_event.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/ui.h"

// Plays a clip once on its object's audio source, a delay after the channel is raised.
class AudioPlayGameEventListener : public GameEventListenerMB {
public:
  platform::AudioClipRef oneShotClip;
  float delayTime = 0.0f;

  void OnEventRaised() override;
};

// Plays the menu click feedback on every click of the button on its object while enabled.
// `toInvoke` is held for designers; a click does not raise it.
class ButtonClickGameEvent : public engine::Behaviour {
public:
  GameEventRef toInvoke;

protected:
  void onEnable() override;
  void onDisable() override;

private:
  engine::Ref<platform::Button> button_;
  engine::Response::ListenerId clickId_ = 0;
};

// A button whose press and release also run designer-bound responses.
class EventTriggButton : public platform::Button {
public:
  engine::Response onDown;
  engine::Response onUp;

  void pointerDown(engine::Vec2 p) override;
  void pointerUp(engine::Vec2 p, bool inside) override;
};

// Runs its responses when a collider tagged "Player" enters or leaves its trigger volume.
class OnPlayerTriggerEvent : public engine::Behaviour {
public:
  engine::Response onEnterTrigger;
  engine::Response onExitTrigger;
  bool ShouldInvoke = true;

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
};
