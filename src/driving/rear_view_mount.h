#pragma once
// Keeps the rear-view camera at the back of the player's vehicle, looking back along the road.
// It runs only while the rear view shows (its object is inactive otherwise), and follows
// whichever vehicle is the player's, so a vehicle swap needs no rewiring.

#include "platform/engine.h"

class RearViewMount : public engine::Behaviour {
public:
  float height = 3.2f;     // metres above the vehicle's origin
  float behind = 6.5f;     // metres back from the vehicle's origin
  float lookDown = 8.0f;   // degrees below the horizon
  float lookAhead = 40.0f; // metres back along the road the camera aims at

protected:
  void lateUpdate() override;
};
