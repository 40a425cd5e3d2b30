#include "driving/ao_shadow_car.h"

void AOShadowCar::update() {
  if (!car || !shadowRend) return;
  const bool grounded =
      car->wheelGrounded(engine::WheelPosition::FrontRight) || car->wheelGrounded(engine::WheelPosition::RearRight);
  if (shadowRend->enabled() != grounded) shadowRend->setEnabled(grounded);
  if (grounded) sitOnRoad();
}

void AOShadowCar::sitOnRoad() {
  // The suspension lets the body sink and rise: the blob follows the wheels' contact with the
  // road rather than the body, so it neither sinks into the road nor floats.
  float sum = 0.0f;
  int count = 0;
  const engine::Transform& body = car->transform();
  for (int i = 0; i < car->wheelCount(); ++i) {
    const engine::WheelState& w = car->wheelState(i);
    if (!w.grounded) continue;
    sum += body.inverseTransformPoint(w.contactPoint).y;
    ++count;
  }
  if (count == 0) return;
  engine::Transform& t = shadowRend->transform();
  engine::Vec3 p = t.localPosition();
  p.y = sum / static_cast<float>(count) + lift;
  t.setLocalPosition(p);
}
