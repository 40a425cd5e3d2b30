#include "driving/ao_shadow_car.h"

void AOShadowCar::update() {
  if (!car || !shadowRend) return;
  const bool grounded =
      car->wheelGrounded(engine::WheelPosition::FrontRight) || car->wheelGrounded(engine::WheelPosition::RearRight);
  if (shadowRend->enabled() != grounded) shadowRend->setEnabled(grounded);
}
