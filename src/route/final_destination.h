#pragma once
// The destinations at the end of a route. The career destination takes the bus out of the
// player's hands, glides it onto the stopping place, celebrates and clears the level; the older
// one asks the driver to hold the vehicle inside its area while a parking bar fills.

#include "platform/audio.h"
#include "platform/camera_rig.h"
#include "platform/engine.h"
#include "platform/vehicle_physics.h"

class LevelController;
class LevelManager;

class NewCareerFinalDestination : public engine::Behaviour {
public:
  engine::Ref<LevelController> levelManager;
  engine::Ref<engine::GameObject> particleEffect;
  engine::Response OntriggerEvent;
  engine::Ref<platform::AudioSource> celebrationSound;

  engine::Ref<engine::GameObject> p; // the arrived vehicle's object

  // Makes cam look at the arrived vehicle.
  void setCamTarget(platform::VirtualCamera& cam);
  void onTriggerEnter(engine::Collider& other) override;

protected:
  void start() override;

private:
  engine::Routine celebrate();
};

class FinalDestination : public engine::Behaviour {
public:
  bool reverseParking = false;
  engine::Ref<engine::Transform> MidPoint;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<platform::VirtualCamera> Cam;
  float fill_value = 1.0f;
  float minimumDistance = 0.0f;
  float distanceIs = 0.0f; // the hold timer runs only while this is below 3
  float delaytime = 2.0f;

  bool startTimer = false;
  bool levelIsOver = false;
  float timer = 0.0f;
  float maxDistance = 0.0f;
  engine::Ref<engine::VehiclePhysics> controller;

  void findCar();
  void parkingBarFill();
  void LevelClear();
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

protected:
  void start() override;
  void update() override;
};
