#pragma once
// The player vehicle's collision reporter: in the parking modes every touch of something that
// is not the ground plays the hit feedback and goes to the parking controller and the rules
// panel. After a report it rests for a second, so one scrape reports once.

#include "platform/engine.h"

class GameControllerScript;
class ParkingLevelManager;

class hitDetect : public engine::Behaviour {
public:
  static constexpr float kRearmSeconds = 1.0f;

  ~hitDetect() override;

  bool isAllowHit = true;
  engine::Ref<GameControllerScript> GamecontrollerScript;
  engine::Ref<ParkingLevelManager> parkingLevelManager;
  bool dontDetect = false;

  void allowHit() { isAllowHit = true; }

  void onCollisionEnter(const engine::Collision& collision) override;
};
