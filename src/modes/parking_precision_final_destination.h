#pragma once
// The easy-parking spot: a trigger volume with detector volumes inside it (their visible
// markings on the ground). The level completes in the frame the vehicle covers every detector
// while it is nearly stopped and lined up with the spot. A spot that checks the direction
// wants the vehicle to face the spot's forward direction: entering the other way round
// switches the detectors off and tells the driver to reverse in.

#include <vector>

#include "core/event_components.h"
#include "core/game_event.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/vehicle_physics.h"

class LevelManager;
class ModificationCameraPreview;
class ParkingCameraSystem;
class ParkingLevelManager;
class StopPlayer;

class ParkingPrecisionFinalDestination : public engine::Behaviour {
public:
  static constexpr float kClearDelaySeconds = 4.0f;
  static constexpr float kMaxSpeedKmh = 1.0f;
  static constexpr float kMaxAngleDegrees = 5.0f;

  bool reached = false;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<engine::GameObject> completeEffect;
  engine::Ref<ModificationCameraPreview> cameraPreview;
  engine::Ref<ParkingLevelManager> parkingLevelManager;
  engine::Ref<ParkingCameraSystem> parkingCameraSystem;
  std::vector<engine::Ref<OnPlayerTriggerEvent>> allDetectors;
  std::vector<engine::Ref<platform::MeshRenderer>> allDetectorsMeshes;
  bool useAngleCheck = true;
  bool useReverseCheck = false;
  bool useSpeedCheck = true;

  bool checkingAngle = false;
  bool checkingSpeed = false;
  bool checkingColliders = false;
  bool startTimer = false;
  engine::Ref<engine::Transform> player;
  engine::Ref<engine::VehiclePhysics> controller;
  bool levelIsOver = false;
  int hitColsCount = 0;
  platform::MaterialRef onCorrectParking; // held for designers
  engine::Ref<StopPlayer> stopPlayer;
  GameEventRef onDoneParking;

  void EnterTrig();
  void ExitTrig();
  void CompleteLevel();
  void LevelClear();

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

protected:
  void start() override;
  void update() override;

private:
  void enableDetectors(bool on);
  void evaluate();
};

// Yaw in degrees from 0 up to 360.
float parkingYaw(float degrees);
// The angle between two yaws, the short way round (0 to 180).
float parkingYawDifference(float a, float b);
