#pragma once
// A hold-to-fill task: once started, a bar fills while the player holds the canvas's button,
// with particles, and the task completes at nearly full.

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/ui.h"

class RefuelCanvas;

class FillTankController : public engine::Behaviour {
public:
  static constexpr float kCompleteAt = 0.95f;

  engine::Ref<RefuelCanvas> controllerCanvas;
  engine::Ref<platform::ParticleSystem> fillingVFX;
  bool isInitiated = false;
  bool isFilling = false;
  engine::Ref<platform::Image> fillImage; // handed over by the canvas
  float multiplier = 0.25f;               // fill per second
  engine::Response onStartFilling;
  engine::Response onCompleteFilling;

  void Initiate();
  void StartFilling();
  void EndFilling();
  void TaskComplete();

protected:
  void update() override;
};
