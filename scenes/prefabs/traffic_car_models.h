#pragma once
// The traffic's car models in the vehicle models' low-poly style: several shapes (saloon,
// hatchback, estate, SUV, pickup, van, taxi, sports car, ...) in several paints, each with
// wheels, windows, lamps and the lamp objects the AI car switches.

#include <array>
#include <string>

#include "platform/engine.h"

namespace scenes {

// What the AI car's behaviour switches, built under the car's object.
struct TrafficCarParts {
  engine::GameObject* model = nullptr;           // the drawn body and wheels, under the car
  engine::GameObject* indicatorLights = nullptr; // child 0 the left lamps, child 1 the right, both off
  engine::GameObject* dimmers = nullptr;         // the headlight flash lamps, off
  engine::GameObject* smoke = nullptr;           // the wreck's smoke, hidden
  engine::Vec3 colliderCenter{0, 0.8f, 0};       // the body's box, in the car's space
  engine::Vec3 colliderHalfExtents{0.9f, 0.75f, 2.2f};
  // The wheel objects under `model` (front left, front right, rear left, rear right), centred on
  // their axles with the axle along X, so a caller may roll them; and their radius.
  std::array<engine::Transform*, 4> wheels{};
  float wheelRadius = 0.33f;
};

// How many distinct models buildTrafficCarModel makes; variant wraps around it.
int trafficCarModelCount();
// Builds model `variant` under `car` (facing +Z, wheels on y = 0).
TrafficCarParts buildTrafficCarModel(engine::GameObject& car, int variant);
// The shape and paint of model `variant` ("Taxi Yellow"), wrapped like buildTrafficCarModel.
std::string trafficCarModelName(int variant);

} // namespace scenes
