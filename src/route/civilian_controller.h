#pragma once
// The pedestrians of the town, each moved by a WaypointFollower: knocked down by a vehicle
// faster than 3.5 units per second, and animated by the trigger volumes they walk through.
// CitizenSelector shows one waiting citizen chosen at random.

#include <functional>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/paths.h"

class CivilianController : public engine::Behaviour {
public:
  static constexpr float kKnockDownSpeed = 3.5f;

  // Run-time.
  engine::Ref<platform::Animator> civilianAnim;

  void PlayAnimation(const std::string& name);
  void StartRunning();
  void StopRunning();

  void onCollisionEnter(const engine::Collision& collision) override;
  void onTriggerEnter(engine::Collider& other) override;

protected:
  void awake() override;

private:
  engine::Routine removeAfterRealSeconds(float seconds);
  platform::WaypointFollower* follower() const;
  bool down_ = false;
};

class CitizenSelector : public engine::Behaviour {
public:
  std::vector<engine::Ref<engine::GameObject>> citizens;
  // Receives the chosen citizen's transform: the food-truck checkpoint's citizensTransform
  // (set by the scene that has one).
  std::function<void(engine::Transform&)> citizenReferenceToGiveTo;

  // Run-time: the citizen shown.
  engine::Ref<engine::GameObject> chosen;

protected:
  void start() override;
};
