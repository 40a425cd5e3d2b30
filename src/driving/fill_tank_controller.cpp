/*
 * Initiate arms the task, StartFilling and EndFilling switch the filling, and update moves the bar
 * until TaskComplete disarms it; holding does nothing before Initiate.
 */
#include "driving/fill_tank_controller.h"

#include "driving/refuel_canvas.h"

void FillTankController::Initiate() {
  isInitiated = true;
  onStartFilling.invoke();
  if (auto* canvas = controllerCanvas.get()) canvas->StartRefuelOp(*this);
}

void FillTankController::StartFilling() { isFilling = true; }

void FillTankController::EndFilling() { isFilling = false; }

void FillTankController::update() {
  if (!isInitiated) return;
  platform::ParticleSystem* vfx = fillingVFX.get();
  if (!isFilling) {
    if (vfx && vfx->isPlaying()) vfx->stop();
    return;
  }
  platform::Image* image = fillImage.get();
  if (!image) return;
  image->setFillAmount(image->fillAmount() + multiplier * engine::Time::deltaTime());
  if (vfx && !vfx->isPlaying()) vfx->play();
  // From empty at the default 0.25 per second, reaching 0.95 takes about 3.8 seconds of holding.
  if (image->fillAmount() >= kCompleteAt) TaskComplete();
}

void FillTankController::TaskComplete() {
  if (auto* vfx = fillingVFX.get()) vfx->stop();
  // Cleared before the response runs, so a handler may call Initiate again.
  isInitiated = false;
  isFilling = false;
  if (auto* canvas = controllerCanvas.get()) canvas->EndRefuelOp();
  onCompleteFilling.invoke();
}
