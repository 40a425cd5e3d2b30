#include "traffic/traffic_hit_sensor.h"

#include "traffic/car_ai_controller.h"
#include "traffic/traffic_damage_controller.h"

namespace {

// Sits on the player's vehicle and passes its contacts to the sensor.
class TrafficHitRelay : public engine::Behaviour {
public:
  engine::Ref<TrafficHitSensor> sensor;

protected:
  void onCollisionEnter(const engine::Collision& c) override {
    TrafficHitSensor* s = sensor.get();
    if (!s) return;
    // The AI car is its tagged body or the object of the body it rides on.
    const engine::GameObject* other = c.gameObject;
    if (other && !other->compareTag(CarAiController::kTag) && c.rigidbody) other = &c.rigidbody->gameObject();
    s->contact(other);
  }
};

} // namespace

void TrafficHitSensor::update() {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v || v == watched_.get()) return;
  watched_ = v;
  v->gameObject().addComponent<TrafficHitRelay>().sensor = this;
}

bool TrafficHitSensor::contact(const engine::GameObject* other) {
  if (!other || !other->compareTag(CarAiController::kTag)) return false;
  const double now = engine::Time::time();
  if (now - lastHit_ < coolDownSeconds) return false;
  lastHit_ = now;
  ++hits_;
  if (TrafficDamageController* d = damage.get()) d->TakeDamage();
  return true;
}
