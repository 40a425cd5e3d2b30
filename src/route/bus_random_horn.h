#pragma once
// The horn button of the bus: one horn clip at random per press, with the on and off buttons
// swapped while it sounds.

#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"

class BusRandomHorn : public engine::Behaviour {
public:
  engine::Ref<engine::GameObject> HornOnButton;
  engine::Ref<engine::GameObject> HornOffButton;
  std::vector<platform::AudioClipRef> hornClips;

  // Run-time.
  engine::Ref<platform::AudioSource> myAudioSource;
  bool updateChecked = false;

  void playRandomHorn();
  void stopHorn();

protected:
  void start() override;
  void update() override;
};
