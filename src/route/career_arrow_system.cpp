/*
 * Hangs the arrow and the minimap camera on the player vehicle and feeds the route line. The first
 * point of the line belongs to update, which overwrites it with the arrow's position, so a list
 * given to ChangeTarget must begin with an entry that may be lost. Outside career levels the
 * guidance calls change nothing, except that FindPlayer hides the minimap camera.
 */
#include "route/career_arrow_system.h"

#include "core/game_controller_script.h"
#include "platform/vehicle_physics.h"
#include "route/arrow_look_at.h"

void CareerArrowSystem::awake() { instance = *this; }

bool CareerArrowSystem::career() const {
  GameControllerScript* gc = controllerScript ? controllerScript.get() : GameControllerScript::instance.get();
  return gc && gc->level && gc->level->currentModeType == ModeType::Career;
}

void CareerArrowSystem::OnEventRaised() {
  invoke("FindPlayer", 1.0f, [this] { FindPlayer(); });
  GameEventListenerMB::OnEventRaised();
}

void CareerArrowSystem::FindPlayer() {
  if (!career()) {
    if (minimapCamera) minimapCamera->setActive(false);
    return;
  }
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  // There is no retry: without a vehicle, the arrow and camera keep their parents until the next
  // call.
  if (!v) return;
  if (minimapCamera) {
    engine::Transform& m = minimapCamera->transform();
    m.setParent(&v->transform(), false);
    m.setLocalPosition(positionOfMinimap);
    m.setLocalEulerAngles({90, 0, 0});
  }
  if (arrow) {
    engine::Transform& a = arrow->transform();
    a.setParent(&v->transform(), false);
    a.setLocalPosition(positionOfArrow);
    a.setLocalRotation(engine::identityQuat());
  }
}

void CareerArrowSystem::ArrowPointTo(engine::Transform& t) {
  if (!career() || !arrow) return;
  arrow->ChangeTarget(t);
}

void CareerArrowSystem::ChangeTarget(const std::vector<engine::Ref<engine::Transform>>& list) {
  if (!career() || !rendererArrow) return;
  std::vector<engine::Vec3> points;
  for (const auto& t : list) {
    if (!t) continue;
    const engine::Vec3 p = t->position();
    // Heights are dropped: a checkpoint at (12, 3, 40) becomes (12, 0, 40). Null entries are
    // skipped, so the line can be shorter than the list.
    points.push_back({p.x, 0, p.z});
  }
  rendererArrow->setPositions(std::move(points));
}

void CareerArrowSystem::PointToFinalDest() {
  if (!career()) return;
  if (!finalDest) return; // a missing destination is ignored
  if (arrow) arrow->ChangeTarget(finalDest->transform());
  if (!rendererArrow) return;
  // A route of one checkpoint leaves a one-point line: it gets its second point here.
  if (rendererArrow->positionCount() < 2) rendererArrow->setPositionCount(2);
  // Index 1 held the last checkpoint and now leads to the destination, raised by positionOfArrow
  // instead of flattened.
  rendererArrow->setPosition(1, finalDest->transform().position() + positionOfArrow);
}

void CareerArrowSystem::update() {
  if (!career() || !rendererArrow || !arrow) return;
  if (rendererArrow->positionCount() > 0) rendererArrow->setPosition(0, arrow->transform().position());
}
