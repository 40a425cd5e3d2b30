#pragma once
// The game's vehicle definitions and the builder that turns one into a scene object tree.

#include <string>
#include <vector>

#include "platform/engine/resources.h"

namespace engine {

class GameObject;

enum class VehicleKind { Bus, SchoolBus, Truck, FireTruck, Boat };

struct VehicleDefinition {
  VehicleKind kind;
  std::string name;
  float mass;   // kg
  float length; // m
  float width;
  float height;
  float wheelbase;
  float track;
  float wheelRadius;
  float groundClearance; // body underside above the road
  float centerOfMassHeight;
  float engineTorque; // N·m
  float brakeTorque;  // N·m per wheel
  float maximumSpeed; // km/h
  float maxRpm;
  std::vector<float> gearRatios;
  float finalDrive;
  float frontalArea;
  float dragCoefficient;
  bool boat;
};

const std::vector<VehicleDefinition>& vehicleDefinitions();
const VehicleDefinition& vehicleDefinition(VehicleKind kind);

// Root (tagged "Player"): Rigidbody + VehiclePhysics; children: "Body" (box collider, tagged
// "Player"), "CenterOfMass", and one visual object per wheel.
GameObject& buildVehicle(const VehicleDefinition& def);
TemplateRef vehicleTemplate(VehicleKind kind);

} // namespace engine
