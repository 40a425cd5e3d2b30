/*
 * Drives a lens flare's brightness with tweens: enabling starts an endless linear loop up to
 * MaxBrightness and back, disabling ends the loop and fades from the current brightness.
 */
#include "driving/lens_flare_pulse.h"

void LensFlarePulse::awake() {
  if (!flare) flare = getComponent<platform::LensFlare>();
}

platform::Tween LensFlarePulse::brightnessTo(float value) {
  engine::Ref<platform::LensFlare> f = flare;
  return platform::Tweener::to([f] { return f ? f->brightness : 0.0f; },
                               [f](float b) {
                                 if (f) f->brightness = b;
                               },
                               value, Speed, flare.get())
      .setEase(platform::Ease::Linear);
}

void LensFlarePulse::onEnable() {
  if (!flare) return;
  onSeq.kill();
  onSeq = platform::Tweener::sequence(flare.get());
  onSeq.append(brightnessTo(MaxBrightness)).append(brightnessTo(0.0f));
  onSeq.setLoops(-1);
}

void LensFlarePulse::onDisable() {
  // The endless loop must end first, or it would keep writing brightness against the fade.
  onSeq.kill();
  if (flare) brightnessTo(0.0f);
}
