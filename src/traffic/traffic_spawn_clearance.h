#pragma once
// Keeps the career traffic's new cars clear of the player's vehicle and of one another. Cars
// are dealt onto random waypoints at first and each replacement starts at its path's first
// waypoint, where a car of another path may be passing or the player's vehicle may stand: two
// bodies made inside each other never see each other, and a car made next to the standing bus
// runs into it before it can see it. In the frame a car is made, before it sets off, a start
// that is taken moves further along its own path to the first free waypoint (near the path's
// end, where the road left runs out, from the path's first waypoint on).

#include <vector>

#include "platform/engine.h"
#include "platform/paths.h"

class MyTrafficController;

class TrafficSpawnClearance : public engine::Behaviour {
public:
  engine::Ref<MyTrafficController> controller;
  engine::Vec3 keepClear{0, 0, 0}; // where the player's vehicle starts
  float radius = 60.0f;            // metres round it the first cars keep free
  float playerRadius = 25.0f;      // metres a later car keeps from the player's vehicle
  float carSpacing = 12.0f;        // metres a new car keeps from every other car

  // Moves the starts of `fresh` cars (not yet set off) that lie within `clearRadius` of
  // `clearOf` or near another car (`others` where they are, earlier fresh cars where they
  // start); returns how many moved.
  int clearStarts(const std::vector<platform::PathWalker*>& fresh, const std::vector<engine::Vec3>& others,
                  const engine::Vec3& clearOf, float clearRadius) const;

protected:
  void lateUpdate() override;

private:
  bool firstCarsDone_ = false;
  engine::Ref<engine::GameObject> lastBack_; // the newest car seen: later ones are appended after it
};
