#pragma once
// One computer-driven car of the waypoint-path traffic. Its PathWalker moves it; this sets the
// walker's speed, pauses and resumes it, and adds what makes traffic look alive: a random
// cruising speed, slowing behind other cars and the player, headlight flashes at a player who
// blocks it, indicators and hazards, junction speed zones, crash and recovery, overtaking
// points (endless drive) and removal of cars left far behind (endless drive).

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/paths.h"
#include "platform/vehicle_physics.h"

class CarAiController : public engine::Behaviour {
public:
  // Tags and layers the traffic uses.
  static constexpr const char* kTag = "AutonomousVehicle";
  static constexpr const char* kTrafficLayer = "TrafficAI";
  static constexpr const char* kPlayerLayer = "Velora";

  // Settings (the car template).
  engine::Ref<engine::GameObject> smoke;                 // shown while wrecked
  engine::Ref<engine::GameObject> IndicatorLightsparent; // child 0 left, child 1 right
  engine::Ref<engine::GameObject> Dimmers;               // the headlight flash

  // Run-time.
  engine::RoutineHandle SpeedIncCo, SpeedDecCo, indicatorBlinking, leftIndicator, rightIndicaor;
  engine::RoutineHandle resumeCou, dimmersCou;
  bool startChecking = false;
  bool startCheckingLeft = false;
  bool startCheckingRight = false;
  bool indicatorEnabled = false;
  bool dimmerEnabled = false;
  bool triggerEnter = false;
  bool speedChangedInJunction = false;
  int mySpeedSetAtStart = 0; // cruising speed in path-speed units (metres per second)
  engine::Vec3 myRotation{0, 0, 0};
  bool isCollided = false;
  bool called = false;
  engine::Ref<platform::PathWalker> refSplineScrpt;
  engine::Ref<engine::VehiclePhysics> carRef;
  engine::Ref<engine::GameObject> player;

  void setRandomSpeedonStart();
  void enableChecking();
  void disableChecking();
  void collisionHappened();
  void startIndicatorBlinking();
  void startIndicatorBlinkingOnly();
  void stopIndicatorBlinking();
  void startLeftIndicatorBlinking();
  void stopLeftIndicatorBlinking();
  void startRightIndicatorBlinking();
  void stopRightIndicatorBlinking();
  void startSpeedDec();
  void startSpeedInc(); // a red light releases the car
  void startDimmer();
  void stopDimmer();
  void setRigidodyKinematic();
  void enableCalled();
  void giveOverTakePointsLeftSide();
  void giveOverTakePointsRightSide();

  // The lifecycle and trigger hooks are added with the behaviour.
};
