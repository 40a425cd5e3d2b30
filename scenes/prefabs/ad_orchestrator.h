#pragma once
// The persistent ad orchestrator of the boot scene with the build's ad unit ids, its format
// switches, the house network's content and the "an ad is coming" notice. Building it again
// (the boot scene loaded a second time) leaves the first one in charge.

#include "services/ads_caller_manager.h"

namespace scenes {

// The live orchestrator after the build.
AdsCallerManager& buildAdOrchestrator();

// For a level started straight from the command line, which skips the boot scene: builds the
// orchestrator and starts the ads with the stored personalisation choice.
void startAdsWithoutBootScene();

// Gives a camera the banner adjustment: while a banner is on screen along the top, the camera's
// viewport and the HUD area (when given) shrink below it.
void addBannerCameraAdjustment(engine::Camera& camera, engine::GameObject* hudArea = nullptr);

} // namespace scenes
