#pragma once
// One computer-driven car of the waypoint-path traffic. Its PathWalker moves it; this sets the
// walker's speed, pauses and resumes it, and adds what makes traffic look alive: a random
// cruising speed, slowing behind other cars and the player, headlight flashes at a player who
// blocks it, indicators and hazards, junction speed zones, crash and recovery, overtaking
// points (endless drive) and removal of cars left far behind (endless drive).

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/paths.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"

namespace traffic {
class TrafficSensing;
}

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
  engine::Ref<engine::BoxCollider> bodyCollider;         // the solid box the rays see (else the first box)
  engine::Ref<platform::AudioSource> engineSound;        // the engine hum (else the object's source)
  // A hit by the player's vehicle at more than this relative speed (m/s) wrecks the car.
  float crashSpeed = 4.2f;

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

  // Routines.
  engine::Routine blinkingLeftIndictors();
  engine::Routine blinkingRightIndictors();
  engine::Routine blinkingBothIndictors();
  engine::Routine blinkingDimmers();
  engine::Routine speedIncreasing();
  engine::Routine speedDecreasing();
  engine::Routine resumeVehicle(int currentPoint, engine::Ref<platform::PathWalker> walker);

  // Build index 2 is the career gameplay scene; 9 is its lighter twin with the same levels.
  static bool isGameplayScene(int buildIndex) { return buildIndex == 2 || buildIndex == 9; }
  bool inGameplayScene() const { return inGameplayScene_; }
  // The forward and side sensing of one frame (run by update; public for the benchmark).
  void sense(float dt);

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void onCollisionEnter(const engine::Collision& collision) override;

protected:
  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onDisable() override;

private:
  void senseForward(float dt);
  void senseSide(bool left);
  bool keepsClear(traffic::TrafficSensing& sensing);
  const CarAiController* goesFirst(const CarAiController& other) const;
  bool inItsWay(const engine::Vec3& p) const;
  void setMuted(bool muted);
  void restartStored(engine::RoutineHandle& handle, engine::Routine (CarAiController::*make)());
  void setIndicatorLights(bool on);
  void applyConstraints(unsigned flags);

  bool inGameplayScene_ = false;
  int sensingId_ = -1;
  bool keptClear_ = false; // paused for a car in front of its body
};
