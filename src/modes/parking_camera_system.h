#pragma once
// The top-down parking camera: a second of the level after the start it is fixed to the
// player's vehicle, looking straight down, with a detection volume beside it. While the volume
// overlaps a parking spot the camera's picture shows in a frame on the HUD; inside a
// precision spot the picture is pinned on. Low-end devices never show it.

#include <string>

#include "platform/engine.h"

// A trigger volume that travels with the vehicle and reports the parking spots it overlaps
// (trigger volumes tagged "ParkingSpot").
class ParkingDetectionVolume : public engine::Behaviour {
public:
  static constexpr const char* kSpotTag = "ParkingSpot";

  engine::Response onEnter;
  engine::Response onExit;

  int overlapping() const { return overlapping_; }

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

private:
  int overlapping_ = 0;
};

class ParkingCameraSystem : public engine::Behaviour {
public:
  static constexpr float kAttachDelaySeconds = 1.0f;

  engine::Ref<engine::Camera> detectCamera;
  engine::Vec3 positionOfCamera{0, 14, 0};
  engine::Vec3 positionOfCollider{0, 0, 6};
  engine::Ref<ParkingDetectionVolume> detectionCollider;
  engine::Ref<engine::GameObject> CanvasEntry;

  bool dontHideAuto = false;
  bool inititated = false;
  bool UseParkingMode = false;

  void InititateCameraSystem();
  void DelayedDetect();
  void ShowCameraParking();
  void HideCameraParking();
  void ShowCamera();
  void HideCamera();

  // The picture is on the HUD now.
  bool showing() const;

private:
  engine::Response::ListenerId enterId_ = 0, exitId_ = 0;
};
