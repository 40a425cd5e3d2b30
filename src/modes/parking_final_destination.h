#pragma once
// The hard-parking spot: a trigger volume that completes the level as soon as the player's
// vehicle enters it. The vehicle stops dead, the showcase camera circles it and the level
// clears four seconds later.

#include "platform/audio.h"
#include "platform/engine.h"

class LevelManager;
class ModificationCameraPreview;
class ParkingLevelManager;

class ParkingFinalDestination : public engine::Behaviour {
public:
  static constexpr float kClearDelaySeconds = 4.0f;

  bool reached = false;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<engine::GameObject> completeEffect;
  engine::Ref<ModificationCameraPreview> cameraPreview;
  engine::Ref<ParkingLevelManager> parkingLevelManager;
  engine::Ref<platform::AudioSource> winSound;

  void CompleteLevel(engine::Collider& other);
  void LevelClear();

  void onTriggerEnter(engine::Collider& other) override;
};
