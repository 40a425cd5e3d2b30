#pragma once
// On the player's vehicle in the endless drive: asks the road pieces ahead for traffic, more
// often the faster it goes, and reports running a red signal at the crossing of two routes.

#include <string>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"

class PlayerController : public engine::Behaviour {
public:
  static inline engine::Ref<PlayerController> instance;

  engine::Ref<engine::VehiclePhysics> carControllerRef; // the vehicle on this object when not set
  float timer = 0.0f;
  float GenerateTrafficAfterSeconds = 4.0f;
  bool isPlayerCrossing = false;
  bool sentinel = false;

  // Seconds between traffic requests at this speed.
  static float requestInterval(float speedKmh);
  // The road generator laid out a new road set: the crossing starts afresh.
  void newRoadSet() { isPlayerCrossing = false; }
  // The last violation shown ("Traffic Signal Violation1" or "2"), empty before any.
  const std::string& lastViolation() const { return lastViolation_; }

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

protected:
  void awake() override;
  void update() override;
  void onDestroy() override;

private:
  void requestTrafficAhead();
  void showViolation(const std::string& text);
  bool routeOneGreen() const;
  std::string lastViolation_;
};
