#pragma once
// One walking passenger of a bus stop: it walks out of the bus along an exit path or into it
// along an enter path. Passengers walking away from the bus look one unit ahead on the
// "Passenger" layer and wait while another passenger is in their way.

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/paths.h"

class BusStopParking;

class PassengerController : public engine::Behaviour {
public:
  // Settings.
  bool ExitPassenger = false;
  float MoveToPathDelay = 0.0f;
  engine::Ref<BusStopParking> myBusStop;

  // Run-time.
  engine::Ref<platform::PathWalker> mySpline;
  engine::Ref<platform::Animator> myAnimator;
  bool movementStarted = false;
  bool stoped = false;

  // The layer the passengers' bodies are on (named by the scene setup).
  static constexpr const char* kLayer = "Passenger";

  void setPath();
  void makeItMove();
  void setEvent();
  void makeItMoveAfterUpdate();
  // Waypoint reactions.
  void showPassengerSittinginBus();
  void setPassengerIdle();
  void setPassengerIdle1();

protected:
  void start() override;
  void update() override;

private:
  void play(const std::string& state);
};
