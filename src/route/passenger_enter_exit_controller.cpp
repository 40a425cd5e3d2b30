/*
 * Looks after the bus side of boarding: door, seats, walking paths and door effects.
 * PassengerController asks for a path when its walk is set up, calls enableAnyPassenger() on
 * reaching the seat end and disableAnyPassenger() on starting to leave. TotalPassengerSittingInBus
 * links these steps, being both the head count and the index of the next free seat model.
 */
#include "route/passenger_enter_exit_controller.h"

#include "core/game_controller_script.h"
#include "route/mm_all_feedbacks_manager.h"

void PassengerEnterExitController::OpenDoor(float delay) {
  invoke("opnDoor", delay, [this] {
    if (DoorAnimator) DoorAnimator->play(MyDoorOpenAnimName);
    if (auto* fb = MMAllFeedBacksManager::instance.get()) fb->BusDoorOpenCloseFeedback.invoke();
  });
}

// Opening and closing use separate timers and neither cancels the other, so with both pending the
// one that fires last decides how the door ends up.
void PassengerEnterExitController::CloseDoor(float delay) {
  invoke("clsDoor", delay, [this] {
    if (DoorAnimator) DoorAnimator->play(MyDoorCloseAnimName);
    if (auto* fb = MMAllFeedBacksManager::instance.get()) fb->BusDoorOpenCloseFeedback.invoke();
  });
}

// Seats fill in list order: with 3 aboard, seat index 3 is switched on and the count becomes 4.
void PassengerEnterExitController::enableAnyPassenger() {
  const int seats = static_cast<int>(PassengersList.size());
  if (TotalPassengerSittingInBus >= 0 && TotalPassengerSittingInBus < seats) {
    if (auto* seat = PassengersList[static_cast<size_t>(TotalPassengerSittingInBus)].get()) seat->setActive(true);
  }
  ++TotalPassengerSittingInBus; // a seat beyond the models is counted all the same
}

// Lowers the count first, because the last filled seat is at count - 1: from 4 it drops to 3 and
// seat 3 is hidden. This undoes enableAnyPassenger() exactly.
void PassengerEnterExitController::disableAnyPassenger() {
  --TotalPassengerSittingInBus;
  // Levels are authored so that no more leave than sit; a negative count hides nothing.
  const int seats = static_cast<int>(PassengersList.size());
  if (TotalPassengerSittingInBus >= 0 && TotalPassengerSittingInBus < seats) {
    if (auto* seat = PassengersList[static_cast<size_t>(TotalPassengerSittingInBus)].get()) seat->setActive(false);
  }
}

namespace {
// Steps before reading, and the stepped index is kept for the next call: with 3 paths, index 2
// becomes 3 and wraps to 0. An empty list gives null and leaves the index alone.
platform::WaypointPath* nextInTurn(std::vector<engine::Ref<platform::WaypointPath>>& list, int& index) {
  if (list.empty()) return nullptr;
  ++index;
  if (index >= static_cast<int>(list.size()) || index < 0) index = 0;
  return list[static_cast<size_t>(index)].get();
}
} // namespace

// Takes the paths in turn rather than at random, so passengers following each other are spread
// over them. Entering and leaving keep separate indices.
platform::WaypointPath* PassengerEnterExitController::giveRandomEnterInBus() { return nextInTurn(pathEnterList, rno1); }

platform::WaypointPath* PassengerEnterExitController::giveRandomExitFromBus() { return nextInTurn(pathExitList, rno2); }

void PassengerEnterExitController::createParticle(const engine::TemplateRef& effect) {
  if (!effect || psngrEnterExitParticlePos.empty()) return;
  // Picks one of the listed spots at random; the empty check above guarantees there is one to
  // pick.
  const int i = engine::Random::range(0, static_cast<int>(psngrEnterExitParticlePos.size()));
  engine::Transform* at = psngrEnterExitParticlePos[static_cast<size_t>(i)].get();
  if (!at) return;
  engine::GameObject& made = engine::instantiate(*effect, at, false);
  // Each effect object is removed after 2 seconds, so they do not pile up over a long route.
  engine::destroy(&made, 2.0f);
}

void PassengerEnterExitController::createEnterParticle() { createParticle(passengerEnterParticle); }

void PassengerEnterExitController::createExitParticle() { createParticle(passengerExitParticle); }

// The seat methods above do not call this, so a changed count reaches the label only when this
// runs.
void PassengerEnterExitController::refreshSeatText() {
  // Only the full gameplay scene (build index 2) shows the count; the lighter scene 9 has no
  // seat label, so it is left alone there.
  if (engine::SceneManager::activeScene().buildIndex != 2) return;
  auto* gc = GameControllerScript::instance.get();
  if (!gc || !gc->PassengerSittngInBusText) return;
  gc->PassengerSittngInBusText->setText(std::to_string(TotalPassengerSittingInBus));
}
