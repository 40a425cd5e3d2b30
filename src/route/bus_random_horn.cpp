/*
 * Plays one random clip on an audio source that start finds or adds. While updateChecked is set,
 * update polls the source, so a clip that ends by itself goes through the same stopHorn that can
 * be called early.
 */
#include "route/bus_random_horn.h"

namespace {
void show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (g) g->setActive(on);
}
} // namespace

void BusRandomHorn::start() {
  if (!myAudioSource) myAudioSource = getComponent<platform::AudioSource>();
  if (!myAudioSource) myAudioSource = &gameObject().addComponent<platform::AudioSource>();
  show(HornOnButton, true);
  show(HornOffButton, false);
}

void BusRandomHorn::playRandomHorn() {
  if (!myAudioSource || hornClips.empty()) return;
  myAudioSource->stop();
  // Without looping, isPlaying turns false at the clip's end, which is what lets update restore
  // the buttons.
  myAudioSource->loop = false;
  myAudioSource->clip = hornClips[static_cast<size_t>(engine::Random::range(0, static_cast<int>(hornClips.size())))];
  myAudioSource->play();
  show(HornOnButton, false);
  show(HornOffButton, true);
  updateChecked = true;
}

void BusRandomHorn::stopHorn() {
  if (myAudioSource) myAudioSource->stop();
  show(HornOnButton, true);
  show(HornOffButton, false);
  updateChecked = false;
}

void BusRandomHorn::update() {
  if (updateChecked && myAudioSource && !myAudioSource->isPlaying()) stopHorn();
}
