#pragma once
// The player vehicle's collision reporter. For now it only holds the references the level flow
// hands it; reporting hits comes with the player vehicle triggers work.

#include "platform/engine.h"

class GameControllerScript;
class ParkingLevelManager;

class hitDetect : public engine::Behaviour {
public:
  ~hitDetect() override;

  engine::Ref<GameControllerScript> GamecontrollerScript;
  engine::Ref<ParkingLevelManager> parkingLevelManager;
};
