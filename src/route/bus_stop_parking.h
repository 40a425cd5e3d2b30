#pragma once
// A bus stop on a career route, on its trigger volume. Driving in takes the bus from the
// driver: it glides onto the stop, the doors open, the leaving passengers walk out, the waiting
// ones walk in, the doors close and the driver gets the bus back with points and passenger
// satisfaction (a restaurant stop feeds the passengers instead).

#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"

class PassengerController;

class BusStopParking : public engine::Behaviour {
public:
  // Settings.
  engine::Ref<engine::GameObject> Arrow;
  std::vector<engine::Ref<PassengerController>> passenegrsList;
  int pointsToIncrement = 200;
  bool isReataurant = false;
  engine::Response onDoneParking;
  engine::Response onPassengerPickedSucessFully;

  // Run-time.
  bool reached = false;
  engine::Ref<engine::Transform> player;
  engine::Ref<engine::VehiclePhysics> controller;
  bool somePassengersNeedToGetOut = false;
  int callCounter = 0;

  void onTriggerEnter(engine::Collider& other) override;

  // The arrival (the trigger volume calls it for a collider tagged "Player").
  void CompleteLevel();
  void setPath();
  void setPath1();
  // Counts one passenger of this stop as done; the doors close after the last one.
  void closeBusDoor();
  void callPasngrPickedEvent();

  // Designer-bound.
  void showHudMenu(bool on);
  void AfterRestaurantPicking();
  void updateHungerValues();
  void startCheckingUseHunger();
  void makeHungerCheckingDisable();
  void levelClear(float time);
  void deleteBus();
  void fireTruckPlayCutSceneOfWater();

private:
  engine::Rigidbody* playerBody() const;
};
