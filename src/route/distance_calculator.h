#pragma once
// The distance counter of a level: the distance the player vehicle has travelled since the
// engine start, shown in kilometres of the map (150 world units make one kilometre).

#include "platform/engine.h"
#include "platform/ui.h"

class DistanceCalculator : public engine::Behaviour {
public:
  static inline engine::Ref<DistanceCalculator> instance;
  static constexpr float kUnitsPerKm = 150.0f;

  engine::Ref<platform::Text> distanceText;
  bool record = false;
  float totalDistance = 0.0f; // world units
  float tempDistance = 0.0f;  // displayed kilometres
  engine::Vec3 previousLoc{0, 0, 0};
  engine::Ref<engine::Transform> playerTransform;

  // Starts recording from the player vehicle's current position.
  void ToggleRecord();
  void startCalculatingDistance() { record = true; }
  void stopCalculatingDistance() { record = false; }

protected:
  void awake() override;
  void update() override;
};
