/*
 * Advances a level's route one checkpoint at a time. A CheckpointObject that is hit calls
 * ChangeCheckpoint on its parent, which moves CPIndex on, leaves just the new target active and
 * redirects the arrow and the line. CPIndex equal to the list's size means that the route is
 * finished, and further hits are ignored.
 */
#include "route/checkpoint.h"

#include "core/game_controller_script.h"
#include "core/level_manager.h"
#include "driving/car_speed_fine_checker.h"
#include "platform/physics.h"
#include "route/career_arrow_system.h"
#include "route/mm_all_feedbacks_manager.h"

Checkpoint::~Checkpoint() = default;

void Checkpoint::start() {
  if (!isCurrentLevel) return;
  // The loop skips the first checkpoint without switching it on, so that one has to be active
  // already.
  for (size_t i = 1; i < CPArray.size(); ++i)
    if (CPArray[i]) CPArray[i]->gameObject().setActive(false);
  // Looked up only here, so the arrow system's awake must have run before. Without it the route
  // still advances, but with no arrow or line.
  careerArrowSystem = CareerArrowSystem::instance;
  if (!CPArray.empty() && CPArray.front()) {
    if (careerArrowSystem) {
      careerArrowSystem->ArrowPointTo(*CPArray.front());
      // The first checkpoint stays on the line from the start: the line's first point (which
      // the arrow system keeps on the arrow) comes before the whole list.
      std::vector<engine::Ref<engine::Transform>> line{CPArray.front()};
      line.insert(line.end(), CPArray.begin(), CPArray.end());
      careerArrowSystem->ChangeTarget(line);
    }
    targetCheckpoint = CPArray.front();
  }
  levelController = LevelManager::instance;
}

void Checkpoint::ChangeCheckpoint() {
  if (!isCurrentLevel) return;
  const int count = static_cast<int>(CPArray.size());
  if (CPIndex >= count) return; // the destination is already open
  // Stored before CPIndex moves, so it refers to the checkpoint just reached.
  if (auto* gc = GameControllerScript::instance.get()) gc->lastCheckpoint = CPArray[CPIndex];
  if (CPIndex == count - 1) {
    if (CPArray[CPIndex]) CPArray[CPIndex]->gameObject().setActive(false);
    ++CPIndex;
    LevelManager* manager = levelController ? levelController.get() : LevelManager::instance.get();
    if (manager && manager->finalDestination) {
      manager->finalDestination->setActive(true);
      targetCheckpoint = manager->finalDestination->transform();
    }
    if (careerArrowSystem) careerArrowSystem->PointToFinalDest();
    return;
  }
  ++CPIndex;
  targetCheckpoint = CPArray[CPIndex];
  for (int i = 0; i < count; ++i)
    if (CPArray[i]) CPArray[i]->gameObject().setActive(i == CPIndex);
  // The line starts at the checkpoint just reached; the arrow system then puts its first point
  // on the arrow.
  std::vector<engine::Ref<engine::Transform>> rest(CPArray.begin() + (CPIndex - 1), CPArray.end());
  // With four checkpoints and CPIndex now 2, rest holds entries 1, 2 and 3, and entry 1 is the one
  // overwritten.
  if (careerArrowSystem) {
    careerArrowSystem->ChangeTarget(rest);
    if (targetCheckpoint) careerArrowSystem->ArrowPointTo(*targetCheckpoint);
  }
}

void CheckpointObject::onTriggerEnter(engine::Collider& other) {
  // Once the route has moved on and switched this object off, a second collider or the trailer is
  // turned away here, so one pass does not count twice.
  if (!isActiveAndEnabled()) return;
  if (!other.compareTag("Player") && !other.compareTag("Trailer")) return;
  if (PlayMMFeedBackEffect)
    if (auto* fb = MMAllFeedBacksManager::instance.get()) fb->CheckPointFeedback.invoke();
  if (auto* speed = CarSpeedFineChecker::instance.get()) speed->speedLimit = speedLimit;
  // Only the direct parent is asked for the route; under a deeper nesting the other effects would
  // run but the route would not advance.
  if (auto* t = transform().parent())
    if (auto* route = t->gameObject().getComponent<Checkpoint>()) route->ChangeCheckpoint();
  if (useEvent) OnPlayerEnter.invoke();
}
