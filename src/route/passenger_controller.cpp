/*
 * Walks one passenger between bus and stop. setPath() picks a path from the bus controller and
 * schedules makeItMove(), which starts the walk and then setEvent(), which ties reactions to the
 * last waypoints. Entering passengers end by filling a seat and hiding; leaving ones free a seat
 * first, then close the door near the end of their path and hide at its last point. Once
 * movementStarted is set, update() makes them wait behind others.
 */
#include "route/passenger_controller.h"

#include <algorithm>

#include "platform/physics.h"
#include "route/bus_stop_parking.h"
#include "route/mm_all_feedbacks_manager.h"
#include "route/passenger_enter_exit_controller.h"

void PassengerController::play(const std::string& state) {
  if (myAnimator) myAnimator->play(state);
}

void PassengerController::start() {
  mySpline = getComponent<platform::PathWalker>();
  myAnimator = getComponentInChildren<platform::Animator>(true);
  play("Idle" + std::to_string(engine::Random::range(0, 5)));
  if (ExitPassenger) gameObject().setActive(false); // shown when it walks out of the bus
}

// Needs mySpline, which start() fills; before that no path is set and only the delayed walk is
// scheduled.
void PassengerController::setPath() {
  auto* bus = PassengerEnterExitController::instance.get();
  if (mySpline && bus) {
    if (ExitPassenger) {
      mySpline->moveToPathFirst = false; // it starts at the path's beginning, at the bus
      mySpline->setPath(bus->giveRandomExitFromBus());
    } else {
      mySpline->moveToPathFirst = true; // it first walks to the path's beginning
      mySpline->setPath(bus->giveRandomEnterInBus());
    }
  }
  invoke("makeItMove", MoveToPathDelay, [this] { makeItMove(); });
}

void PassengerController::makeItMove() {
  // A leaving passenger gives up its seat just before its walking figure appears, so it is not
  // seen in both places.
  if (ExitPassenger)
    if (auto* bus = PassengerEnterExitController::instance.get()) bus->disableAnyPassenger();
  gameObject().setActive(true);
  play("Walk" + std::to_string(engine::Random::range(0, 4)));
  if (mySpline) {
    mySpline->speed = 1.2f;
    mySpline->startMoving();
  }
  invoke("setEvent", 0.2f, [this] { setEvent(); });
}

// With 6 waypoints, a leaving passenger reacts at 4 and 5 and an entering one at 5 only. The max
// keeps the index valid on a path of one point, where both exit reactions land on 0.
void PassengerController::setEvent() {
  if (!mySpline) return;
  const int count = mySpline->waypointCount();
  if (count <= 0) return;
  if (ExitPassenger) {
    mySpline->addWaypointListener(std::max(0, count - 2), [this] { setPassengerIdle(); });
    mySpline->addWaypointListener(count - 1, [this] { setPassengerIdle1(); });
  } else {
    mySpline->addWaypointListener(count - 1, [this] { showPassengerSittinginBus(); });
  }
}

// The seated figure is shown before the walking one is hidden, so the passenger seems to sit down.
void PassengerController::showPassengerSittinginBus() {
  if (auto* bus = PassengerEnterExitController::instance.get()) bus->enableAnyPassenger();
  if (myBusStop) myBusStop->closeBusDoor();
  gameObject().setActive(false);
  if (auto* fb = MMAllFeedBacksManager::instance.get()) fb->PersonEnterFeedback.invoke();
}

// The only place that sets movementStarted, so the look-ahead in update() begins for leaving
// passengers at the second-last waypoint and does not run for entering ones.
void PassengerController::setPassengerIdle() {
  movementStarted = true;
  if (myBusStop) myBusStop->closeBusDoor();
  if (auto* fb = MMAllFeedBacksManager::instance.get()) fb->PersonExitFeedback.invoke();
}

void PassengerController::setPassengerIdle1() {
  play("Idle" + std::to_string(engine::Random::range(0, 5)));
  gameObject().setActive(false);
}

void PassengerController::makeItMoveAfterUpdate() {
  play("Walk" + std::to_string(engine::Random::range(0, 4)));
  if (mySpline) mySpline->resume();
}

void PassengerController::update() {
  engine::Vec3 euler = transform().eulerAngles();
  // Keeps the figure from leaning sideways, whatever roll the path gives it.
  if (euler.z != 0.0f) {
    euler.z = 0.0f;
    transform().setEulerAngles(euler);
  }
  if (!movementStarted) return;
  // Cast from one unit above the position rather than from the feet.
  const engine::Vec3 origin = transform().position() + engine::vec3::up;
  bool hit = false;
  for (const engine::RaycastHit& h :
       engine::Physics::raycastAll(origin, transform().forward(), 1.0f, engine::LayerMask::getMask({kLayer}))) {
    if (!h.gameObject || h.gameObject == &gameObject()) continue; // its own body
    // A collider on a child object still belongs to this passenger and must not stop it.
    if (h.transform && h.transform->gameObject().getComponentInParent<PassengerController>() == this) continue;
    hit = true;
    if (h.gameObject->getComponentInParent<PassengerController>()) {
      play("Idle0");
      if (mySpline) mySpline->pause(0);
    }
    break;
  }
  if (hit) {
    stoped = true;
    // A resume still pending from an earlier clear moment would walk it into the one ahead.
    cancelInvoke("makeItMoveAfterUpdate");
  } else if (stoped) {
    // Cleared before scheduling, so one clear moment starts one resume instead of a new one each
    // frame. The random wait keeps a queue from setting off in step.
    stoped = false;
    invoke("makeItMoveAfterUpdate", engine::Random::range(0.4f, 0.8f), [this] { makeItMoveAfterUpdate(); });
  }
}
