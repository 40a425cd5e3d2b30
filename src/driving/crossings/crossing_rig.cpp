/*
 * Poses the booms, lamps, leaves and vehicles anew each frame from the zone's cycle, keeping no
 * motion state of its own. Phase fractions are eased and turned into angles, and whether
 * closings() is odd or even gives the direction of travel. headAlongLine() finds the head, and
 * update() sets each car behind it by behindHead.
 */
#include "driving/crossings/crossing_rig.h"

#include <algorithm>
#include <cmath>

#include "driving/crossings/crossing_zone.h"

using engine::Vec3;

namespace {
float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
} // namespace

float CrossingRig::leafLift() const {
  if (!zone || liftShare <= 0) return 0;
  const CrossingCycle& c = zone->cycle;
  if (c.phase() != CrossingPhase::Passing) return 0;
  const float t = c.passProgress();
  // Rises at the start of the passage and mirrors that at its end. With liftShare 0.25 the lift is
  // 0.5 at t = 0.125, full from 0.25 to 0.75, and 0.5 again at 0.875.
  return smooth(std::min(t, 1.0f - t) / liftShare);
}

float CrossingRig::headAlongLine() const {
  if (!zone) return 0;
  const CrossingCycle& c = zone->cycle;
  // Odd closings run forward, even ones back.
  const bool forward = c.closings() % 2 == 1;
  if (ship) {
    // At rest after a closing the ship lies at the far end.
    const float p = c.phase() == CrossingPhase::Open && c.closings() > 0 ? 1.0f : c.passProgress();
    // The ship moves only while the leaves are fully up: with liftShare 0.25 it starts at p = 0.25
    // and arrives at 0.75. The floor on the divisor covers a liftShare of 0.5.
    const float t = smooth((p - liftShare) / std::max(1.0f - 2 * liftShare, 1e-3f));
    const float from = shipMargin, to = lineLength - shipMargin;
    const float s = c.closings() == 0 ? from : from + (to - from) * t;
    return forward || c.closings() == 0 ? s : lineLength - s;
  }
  const float trainLength = cars.empty() ? 0 : cars.back().behindHead + cars.back().halfLength;
  // The run is longer than the line by the train's own length, so the last car also leaves it; the
  // length is right only with cars sorted head first.
  const float s = c.passProgress() * (lineLength + trainLength);
  return forward ? s : lineLength - s;
}

void CrossingRig::placeCar(const Car& car, float centreAlong, bool forward) {
  engine::GameObject* o = car.object.get();
  if (!o) return;
  // A train car shows only while wholly on the line between the sheds' back walls.
  const bool visible = ship || (centreAlong - car.halfLength >= 0 && centreAlong + car.halfLength <= lineLength);
  if (o->activeSelf() != visible) o->setActive(visible);
  o->transform().setPosition(lineStart + lineDirection * centreAlong);
  o->transform().setRotation(engine::lookRotation(forward ? lineDirection : -lineDirection));
}

void CrossingRig::update() {
  if (!zone) return;
  const CrossingCycle& c = zone->cycle;
  const float down = smooth(c.barrierDown());
  for (const Boom& b : booms)
    if (b.pivot) b.pivot->setLocalEulerAngles({0, b.yaw, kBoomUpDegrees * (1 - down)});
  const bool flashOn = c.lampsFlashing();
  const bool phase = std::fmod(engine::Time::time() * kFlashHz, 1.0) < 0.5;
  for (const LampPair& l : lamps) {
    if (l.left && l.left->activeSelf() != (flashOn && phase)) l.left->setActive(flashOn && phase);
    if (l.right && l.right->activeSelf() != (flashOn && !phase)) l.right->setActive(flashOn && !phase);
  }
  const float lift = leafLift();
  for (const Boom& leaf : leaves)
    if (leaf.pivot) leaf.pivot->setLocalEulerAngles({0, leaf.yaw, kLeafUpDegrees * lift});
  for (const auto& o : showWhileLifted)
    if (o && o->activeSelf() != (lift > 0.02f)) o->setActive(lift > 0.02f);
  const bool forward = c.closings() % 2 == 1 || (ship && c.closings() == 0);
  const float head = headAlongLine();
  for (const Car& car : cars) placeCar(car, forward ? head - car.behindHead : head + car.behindHead, forward);
}
