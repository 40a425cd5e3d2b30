#pragma once
// A lamp's glow that swells and fades for as long as it is on, and fades out when switched off.

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/tween.h"

class LensFlarePulse : public engine::Behaviour {
public:
  engine::Ref<platform::LensFlare> flare; // the one on this object when not set
  float MaxBrightness = 5.0f;
  float Speed = 0.5f; // seconds of each half of a pulse
  platform::Sequence onSeq;

protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

private:
  platform::Tween brightnessTo(float value);
};
