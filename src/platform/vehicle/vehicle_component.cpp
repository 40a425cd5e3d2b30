/*
 * Drives a vehicle by turning pedals, gear and engine state into forces on a Bullet raycast
 * vehicle. Each frame, update counts gear presses and copies wheel poses out; each fixed step
 * builds the Bullet vehicle if it is absent, reads the input and runs stepDrive, whose wheel
 * forces Bullet applies when the world steps. The Bullet vehicle belongs to vehicle_ and must be
 * released before its rigid body goes, which a removal hook, onDisable and onDestroy see to. One
 * vehicle at a time is registered as the player's; it alone reads the input axes and reports
 * collisions to the listeners.
 */
#include "platform/vehicle/vehicle_component.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/input_actions.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/physics/bullet_convert.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/raycast_vehicle.h"
#include "platform/vehicle/vehicle_settings.h"

namespace engine {

using physics_detail::fromBt;
using physics_detail::toBt;

namespace {

// The parked hold on slopes cancels exactly this much, so it has to agree with the gravity of the
// physics world.
constexpr float kGravity = 9.81f;
constexpr float kRollingResistance = 0.012f; // of the weight, when coasting
constexpr float kEngineBraking = 0.02f;      // of the weight, in gear with the throttle shut
constexpr float kParkSpeed = 0.4f;           // m/s below which a vehicle with no drive is held
constexpr float kLaunchRamp = 0.35f;         // seconds from no drive force to full

Ref<VehiclePhysics>& playerRef() {
  static Ref<VehiclePhysics> ref;
  return ref;
}
std::map<int, VehiclePhysics::CollisionListener>& collisionListeners() {
  static std::map<int, VehiclePhysics::CollisionListener> listeners;
  return listeners;
}
// Ids only grow, so the listener map, which is sorted by id, calls listeners in the order they
// were added.
int& nextListenerId() {
  static int id = 1;
  return id;
}

// Engine speeds above maxRpm still give 0.75 here, so cutting torque past the limit is left to
// stepDrive. At 1300 of 2600 rpm the factor is 1. maxRpm must be above zero.
float torqueCurve(float rpm, float maxRpm) {
  // Broad diesel-like plateau: 75 % at idle, peak at mid revs, falling towards the limit.
  const float x = std::clamp(rpm / maxRpm, 0.0f, 1.0f);
  return 0.75f + 0.25f * std::sin(kPi * x);
}

} // namespace

VehiclePhysics::VehiclePhysics() = default;
VehiclePhysics::~VehiclePhysics() = default;

// ---------------------------------------------------------------------------------------
// Engine

Routine VehiclePhysics::startEngineRoutine() { return engineStartRoutine(Ref<VehiclePhysics>(this)); }

// Takes the reference by value so that it lives in the coroutine frame across the wait, during
// which the vehicle may disappear.
Routine VehiclePhysics::engineStartRoutine(Ref<VehiclePhysics> v) {
  if (!v || v->engineRunning_ || v->engineStarting_) co_return;
  if (v->fuel_ <= 0.0f) {
    Log::info("VehiclePhysics: the tank is empty, the engine does not start");
    co_return;
  }
  // Set before the wait, so a second start request in the meantime ends at the check above.
  v->engineStarting_ = true;
  co_await waitSeconds(v->engineStartDelay);
  if (!v || !v->engineStarting_) co_return; // gone, or killed while cranking
  v->engineStarting_ = false;
  v->engineRunning_ = true;
}

void VehiclePhysics::startEngine() { startRoutine(startEngineRoutine()); }

// Clearing engineStarting_ also cancels a start in progress: the waiting routine finds it false
// and quits.
void VehiclePhysics::killEngine() {
  engineRunning_ = false;
  engineStarting_ = false;
  rpm_ = 0;
}

// ---------------------------------------------------------------------------------------
// Inputs and gears

void VehiclePhysics::setThrottleInput(float v) {
  // Writing one control stops readDriverInput from reading all of the axes for this frame and the
  // next. A script that steers the player's vehicle therefore has to keep writing; on other
  // vehicles the last values simply stay.
  throttle_ = std::clamp(v, 0.0f, 1.0f);
  written_ = true;
  writtenFrame_ = Time::frameCount();
}
void VehiclePhysics::setBrakeInput(float v) {
  brake_ = std::clamp(v, 0.0f, 1.0f);
  written_ = true;
  writtenFrame_ = Time::frameCount();
}
void VehiclePhysics::setSteerInput(float v) {
  steer_ = std::clamp(v, -1.0f, 1.0f);
  written_ = true;
  writtenFrame_ = Time::frameCount();
}
void VehiclePhysics::setHandbrakeInput(float v) {
  handbrake_ = std::clamp(v, 0.0f, 1.0f);
  written_ = true;
  writtenFrame_ = Time::frameCount();
}

// The global automatic setting wins over both semi-automatic flags, the vehicle's own and the
// global one.
GearboxMode VehiclePhysics::gearboxMode() const {
  const VehicleSettings& s = VehicleSettings::global();
  if (s.automaticGear) return GearboxMode::Automatic;
  if (semiAutomaticGear || s.semiAutomaticGear) return GearboxMode::SemiAutomatic;
  return GearboxMode::Manual;
}

void VehiclePhysics::engageDashboardGear(int index) {
  switch (index) {
  case 0: gearbox.select(1); break;
  case 1: gearbox.select(0); break;
  case 2: gearbox.select(-1); break;
  default: Log::error("VehiclePhysics: no dashboard gear " + std::to_string(index)); return;
  }
  // A gear picked by hand is not an automatic reverse: the pedals keep their meaning, and the
  // throttle does not pull the box back into first.
  autoReversed_ = false;
}

// select clamps the result, so this does nothing in top gear.
void VehiclePhysics::shiftUp() {
  gearbox.select(gearbox.gear() + 1);
  autoReversed_ = false;
}
// From first this goes to neutral and from neutral to reverse, where it stops.
void VehiclePhysics::shiftDown() {
  gearbox.select(gearbox.gear() - 1);
  autoReversed_ = false;
}

// Setting zero does not stop the engine here; the next stepDrive does, and only with
// useFuelConsumption on.
void VehiclePhysics::setFuelTank(float fraction) { fuel_ = std::clamp(fraction, 0.0f, 1.0f); }

HandlingProfile VehiclePhysics::activeHandling() const {
  return handlingFor(VehicleSettings::global().behaviourPreset, customHandling);
}

// ---------------------------------------------------------------------------------------
// Body and wheels

Rigidbody* VehiclePhysics::rigidbody() const { return getComponent<Rigidbody>(); }
Vec3 VehiclePhysics::forward() const { return transform().forward(); }

Transform& VehiclePhysics::centerOfMassTransform() const {
  if (Transform* t = transform().find("CenterOfMass")) return *t;
  return transform();
}

// Returns -1 when no wheel matches; a wheel at x = 0 counts as right. With rear axles at z = -2
// and z = -3.5, a rear position means the one at -3.5.
int VehiclePhysics::wheelIndex(WheelPosition p) const {
  const bool front = p == WheelPosition::FrontLeft || p == WheelPosition::FrontRight;
  const bool left = p == WheelPosition::FrontLeft || p == WheelPosition::RearLeft;
  int best = -1;
  for (int i = 0; i < wheelCount(); ++i) {
    const WheelSetup& w = wheels[static_cast<size_t>(i)];
    if (w.front != front || (w.position.x < 0) != left) continue;
    // The outermost axle of its end: the foremost front wheel, the rearmost rear wheel.
    if (best < 0 || (front ? w.position.z > wheels[static_cast<size_t>(best)].position.z
                           : w.position.z < wheels[static_cast<size_t>(best)].position.z))
      best = i;
  }
  return best;
}

Transform* VehiclePhysics::wheelTransform(WheelPosition p) const {
  const int i = wheelIndex(p);
  return i < 0 ? nullptr : wheels[static_cast<size_t>(i)].visual.get();
}

bool VehiclePhysics::wheelGrounded(WheelPosition p) const {
  const int i = wheelIndex(p);
  // The size check matters because wheelStates_ can lag behind wheels until the vehicle is built
  // or synced.
  return i >= 0 && static_cast<size_t>(i) < wheelStates_.size() && wheelStates_[static_cast<size_t>(i)].grounded;
}

// Returns false while there is no rigid body, simulated body or wheel, and fixedUpdate tries again
// on the next step. Bullet gets its wheels only here, so stepDrive needs the wheels list to keep
// its size and order until the vehicle is released and built again.
bool VehiclePhysics::ensureVehicle() {
  if (vehicle_) return true;
  Rigidbody* rb = rigidbody();
  if (!rb || wheels.empty()) return false;
  PhysicsWorld& world = PhysicsWorld::get();
  btRigidBody* body = world.bulletBody(*rb);
  if (!body) return false;
  auto v = std::make_unique<vehicle_detail::RaycastVehicle>();
  v->world = &world;
  v->body = body;
  v->raycaster = std::make_unique<vehicle_detail::WheelRaycaster>(world, body, gameObject().layer());
  v->tuning.m_suspensionStiffness = suspension.stiffness;
  v->tuning.m_suspensionCompression = suspension.compressionDamping;
  v->tuning.m_suspensionDamping = suspension.relaxationDamping;
  v->tuning.m_maxSuspensionTravelCm = suspension.travel * 100.0f;
  // Bullet's default force cap (6 kN) is far below a bus's weight: the wheels would sink.
  v->tuning.m_maxSuspensionForce = rb->mass() * kGravity * 3.0f;
  // The tuning must be complete by now, since addWheel copies its values into each wheel. A 12500
  // kg bus gets a cap of about 368 kN per wheel. Bullet keeps a plain pointer to the raycaster,
  // which must outlive the vehicle.
  v->vehicle = std::make_unique<btRaycastVehicle>(v->tuning, body, v->raycaster.get());
  // Axis indices for right, up and forward: x, y, z.
  v->vehicle->setCoordinateSystem(0, 1, 2);
  const Vec3 com = rb->centerOfMass();
  for (const WheelSetup& w : wheels) {
    // Bullet measures from the centre of mass and hangs the wheel below this point, so it is
    // raised by the rest length to put the wheel centre on w.position at rest. For the boat, 0.45
    // + 0.5 - 0.5 gives y = 0.45.
    const Vec3 connection = w.position + Vec3(0, suspension.restLength, 0) - com;
    v->vehicle->addWheel(toBt(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0), suspension.restLength, w.radius,
                         v->tuning, w.front);
  }
  // A body that fell asleep would stop responding to the suspension and the drive.
  body->setActivationState(DISABLE_DEACTIVATION);
  world.dynamicsWorld().addAction(v->vehicle.get());
  auto& hooks = rb->state()->removalHooks;
  v->removalHook = rb->state()->nextHookId++;
  // Runs when the body is removed, so the world does not go on stepping a vehicle whose body is
  // gone. It captures this, so releaseVehicle has to take it out again.
  hooks.push_back({v->removalHook, [this] { releaseVehicle(); }});
  vehicle_ = std::move(v);
  wheelStates_.assign(wheels.size(), WheelState{});
  return true;
}

// Can be called repeatedly, as onDisable and onDestroy both do. The action leaves the world before
// vehicle_ is reset; otherwise the world would step a destroyed object.
void VehiclePhysics::releaseVehicle() {
  if (!vehicle_) return;
  vehicle_->world->dynamicsWorld().removeAction(vehicle_->vehicle.get());
  if (Rigidbody* rb = rigidbody()) {
    auto& hooks = rb->state()->removalHooks;
    const int id = vehicle_->removalHook;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const auto& h) { return h.first == id; }), hooks.end());
  }
  vehicle_.reset();
}

void VehiclePhysics::onEnable() {
  wheelStates_.assign(wheels.size(), WheelState{});
  // Automatic and semi-automatic boxes start in drive; a manual one in neutral.
  if (gearbox.gear() == 1 && gearboxMode() == GearboxMode::Manual) gearbox.select(0);
}
void VehiclePhysics::onDisable() { releaseVehicle(); }
void VehiclePhysics::onDestroy() {
  releaseVehicle();
  if (playerRef().get() == this) playerRef().reset();
}

// Teleports without carrying motion over: velocities, the ramped drive force and the spring state
// go to zero, so the vehicle neither shoots off nor bounces on arrival. Engine, gear and pedals
// stay as they were.
void VehiclePhysics::moveTo(const Vec3& position, const Quat& rotation) {
  transform().setPositionAndRotation(position, rotation);
  if (Rigidbody* rb = rigidbody()) {
    rb->setVelocity(vec3::zero);
    rb->setAngularVelocity(vec3::zero);
  }
  driveForce_ = 0;
  if (vehicle_)
    for (int i = 0; i < vehicle_->vehicle->getNumWheels(); ++i) {
      btWheelInfo& w = vehicle_->vehicle->getWheelInfo(i);
      w.m_suspensionRelativeVelocity = 0;
      w.m_wheelsSuspensionForce = 0;
      w.m_deltaRotation = 0;
    }
}

void VehiclePhysics::moveTo(const Transform& target) { moveTo(target.position(), target.rotation()); }

// ---------------------------------------------------------------------------------------
// Player registry and events

VehiclePhysics* VehiclePhysics::playerVehicle() { return playerRef().get(); }

// Replaces any earlier player vehicle and, if a chase camera is active, points it at the new one.
// Deregistering does not touch the camera.
void VehiclePhysics::registerPlayerVehicle(VehiclePhysics& v) {
  playerRef() = Ref<VehiclePhysics>(&v);
  if (VehicleChaseCamera* cam = VehicleChaseCamera::active()) cam->setTarget(&v);
}

void VehiclePhysics::deregisterPlayerVehicle() { playerRef().reset(); }

// Prefers the registered vehicle if it is active, then the first one tagged Player, then the first
// found; null when the search finds none.
VehiclePhysics* VehiclePhysics::findPlayerInScene() {
  if (VehiclePhysics* v = playerVehicle(); v && v->gameObject().activeInHierarchy()) return v;
  VehiclePhysics* any = nullptr;
  for (VehiclePhysics* v : findObjectsOfType<VehiclePhysics>()) {
    if (v->compareTag("Player")) return v;
    if (!any) any = v;
  }
  return any;
}

VehiclePhysics* VehiclePhysics::spawnPlayerVehicle(const Template& t, const Vec3& position, const Quat& rotation) {
  GameObject& go = instantiate(t, position, rotation);
  auto* v = go.getComponentInChildren<VehiclePhysics>();
  if (!v) {
    Log::error("VehiclePhysics: template " + t.name() + " has no vehicle");
    // The instance already exists at this point, so it has to be removed before giving up.
    destroy(&go);
    return nullptr;
  }
  v->canControl = true;
  v->killEngine();
  registerPlayerVehicle(*v);
  return v;
}

int VehiclePhysics::addPlayerCollisionListener(CollisionListener fn) {
  const int id = nextListenerId()++;
  collisionListeners()[id] = std::move(fn);
  return id;
}
void VehiclePhysics::removePlayerCollisionListener(int id) { collisionListeners().erase(id); }

void VehiclePhysics::onCollisionEnter(const Collision& c) {
  // Damage counts for every vehicle, while listeners hear only about the player's. A 12500 kg bus
  // taking 125000 N·s loses 0.2, so five such hits reach the cap of 1.
  if (useDamage) {
    Rigidbody* rb = rigidbody();
    const float mass = rb ? rb->mass() : 1000.0f;
    // A hit that would stop the vehicle from 36 km/h is a fifth of its life.
    damage_ = std::min(1.0f, damage_ + glm::length(c.impulse) / (mass * 10.0f) * 0.2f);
  }
  if (!isPlayer()) return;
  Ref<VehiclePhysics> self(this);
  // Iterates over a copy, because a listener may add or remove listeners while it runs; one
  // removed during the loop still gets this collision. The self check ends the loop if a listener
  // destroyed the vehicle.
  auto listeners = collisionListeners();
  for (auto& [id, fn] : listeners) {
    if (!self) return;
    fn(*this, c);
  }
}

// ---------------------------------------------------------------------------------------
// The drive

void VehiclePhysics::readDriverInput() {
  // A value written in frame 100 holds through frame 101; from 102 the axes take over again.
  const bool writtenNow = written_ && Time::frameCount() <= writtenFrame_ + 1;
  if (!writtenNow) written_ = false;
  if (isPlayer() && canControl && !writtenNow) {
    throttle_ = std::clamp(Input::getAxis(actions::kThrottle), 0.0f, 1.0f);
    brake_ = std::clamp(Input::getAxis(actions::kBrake), 0.0f, 1.0f);
    float steer = Input::getAxis(actions::kSteer);
    // Tilt controls: the controller's roll steers, and the stick and keys still do where they
    // turn further (a controller without a motion sensor steers by its stick alone).
    if (VehicleSettings::global().mobileControllerScheme == kTiltScheme) {
      const float tilt = Input::getAxis(actions::kTiltSteer);
      if (std::fabs(tilt) > std::fabs(steer)) steer = tilt;
    }
    steer_ = std::clamp(steer, -1.0f, 1.0f);
    handbrake_ = std::clamp(Input::getAxis(actions::kHandbrake), 0.0f, 1.0f);
  }
}

// Presses are counted here because a button-down lasts one frame, and a frame may pass without a
// fixed step. stepDrive applies the sum, so two quick presses move two gears and an up and a down
// cancel out.
void VehiclePhysics::update() {
  if (isPlayer() && canControl && gearboxMode() == GearboxMode::Manual) {
    if (Input::getButtonDown(actions::kGearUp)) ++queuedShift_;
    if (Input::getButtonDown(actions::kGearDown)) --queuedShift_;
  }
  syncWheels();
}

void VehiclePhysics::fixedUpdate() {
  if (!ensureVehicle()) return;
  Rigidbody& rb = *rigidbody();
  // A kinematic body is moved by others, so forces would do nothing; the readings are cleared so
  // they do not keep old values.
  if (rb.isKinematic()) {
    speedKmh_ = 0;
    drifting_ = false;
    return;
  }
  readDriverInput();
  stepDrive(Time::fixedDeltaTime());
}

// Works in a fixed order: pedals, gear, engine, wheel forces, steering, then forces on the body.
// Each stage uses the results of those before it. Wheel contacts come from the last physics step,
// and the forces set here act in the next one.
void VehiclePhysics::stepDrive(float dt) {
  btRaycastVehicle& car = *vehicle_->vehicle;
  btRigidBody& body = *vehicle_->body;
  Rigidbody& rb = *rigidbody();
  const VehicleSettings& settings = VehicleSettings::global();
  const HandlingProfile h = activeHandling();
  const float mass = rb.mass();
  const int n = car.getNumWheels();

  const Vec3 fwd = transform().forward();
  const Vec3 right = transform().right();
  const Vec3 up = transform().up();
  const Vec3 vel = rb.velocity();
  // Signed: negative when rolling backwards.
  const float vf = glm::dot(vel, fwd);
  const float vLat = glm::dot(vel, right);
  speedKmh_ = std::abs(vf) * 3.6f;
  // The 0.3 m/s margin keeps the direction from flickering around standstill; at -0.2 it still
  // reads 1.
  direction_ = vf < -0.3f ? -1 : 1;

  // Pedals as the driver means them.
  float throttle = canControl ? throttle_ : 0.0f;
  float brake = canControl ? brake_ : 0.0f;
  const float steer = canControl ? steer_ : 0.0f;
  const float handbrake = canControl ? handbrake_ : 0.0f;
  if (permanentThrottle && canControl) throttle = 1.0f;

  // Gear selection.
  const GearboxMode mode = gearboxMode();
  if (queuedShift_ != 0) {
    // Presses left over from manual mode are dropped if the mode has changed since.
    if (mode == GearboxMode::Manual) gearbox.select(gearbox.gear() + queuedShift_);
    queuedShift_ = 0;
    autoReversed_ = false;
  }
  // Near standstill the brake alone selects reverse and the throttle brings back first. Only a
  // reverse entered this way is left this way. The test needs the pedals as pressed, so it comes
  // before the swap below.
  if (settings.autoReverse && speedKmh_ < 1.0f) {
    if (gearbox.gear() >= 0 && brake > 0.1f && throttle < 0.1f) {
      gearbox.select(-1);
      autoReversed_ = true;
    } else if (gearbox.gear() < 0 && autoReversed_ && throttle > 0.1f) {
      gearbox.select(1);
      autoReversed_ = false;
    }
  }
  if (gearbox.gear() < 0 && autoReversed_) std::swap(throttle, brake); // the brake pedal reverses
  const float wheelRadius = wheels.front().radius;
  // Taken from the body's speed, so a spinning wheel does not raise the revs. At 10 m/s on 0.5 m
  // wheels this is 191 rpm, which the bus's first gear (3.4 x 4.1) turns into about 2660 engine
  // rpm.
  const float wheelRpm = vf / wheelRadius * 60.0f / (2.0f * kPi);
  bool shifted = false;
  if (mode != GearboxMode::Manual) {
    // Writes the limited value back. A threshold near zero would make the box shift up at almost
    // any speed.
    gearbox.shiftThreshold = std::clamp(gearbox.shiftThreshold, 0.3f, 1.0f);
    shifted = gearbox.autoShift(wheelRpm, maxRpm, dt);
  }

  // Engine speed and torque.
  const int gear = gearbox.gear();
  float drive = engineRunning_ ? throttle : 0.0f;
  if (gear == 0) {
    rpm_ = engineRunning_ ? idleRpm + drive * (maxRpm - idleRpm) : 0.0f;
  } else {
    rpm_ = gearbox.engineRpmAt(wheelRpm, gear);
    // A slipping clutch lets the engine turn faster than the wheels when pulling away in first or
    // reverse: at full throttle with a 2600 limit, at least 780 rpm above idle.
    if (useFirstGearClutch && std::abs(gear) == 1) rpm_ = std::max(rpm_, idleRpm + drive * 0.3f * maxRpm);
    rpm_ = engineRunning_ ? std::max(rpm_, idleRpm) : 0.0f;
  }
  float torque = engineTorque * torqueCurve(rpm_, maxRpm) * h.torqueScale;
  revLimiting_ = false;
  if (rpm_ >= maxRpm) {
    if (useRevLimiter) {
      torque = 0.0f;
      revLimiting_ = drive > 0.0f;
    } else {
      // Without the limiter torque fades to nothing 10 % past the limit: for 2600 rpm it is halved
      // at 2730 and gone at 2860.
      torque *= std::max(0.0f, 1.0f - (rpm_ - maxRpm) / (0.1f * maxRpm));
    }
  }
  if (useEngineHeat && engineRunning_) {
    // Constant high revs take a cold engine to the limit in 20 seconds; cooling fully takes about
    // 33.
    heat_ = std::clamp(heat_ + dt * (rpm_ > 0.85f * maxRpm ? 0.05f : -0.03f), 0.0f, 1.0f);
    if (heat_ >= 1.0f) torque *= 0.5f; // overheated: limp home
  }
  // Governor: the drive fades out over the last 3 km/h below the limit.
  const float limit = gear < 0 ? std::min(maxReverseSpeed, maximumSpeed) : maximumSpeed;
  // With a limit of 90, 88.5 km/h leaves half the drive and 90 none. This only withholds drive; it
  // does not brake on a downhill.
  const float headroom = std::clamp((limit - speedKmh_) / 3.0f, 0.0f, 1.0f);
  // Wheel torque over radius gives force: at 1250 N·m, first gear of the bus yields 1250 x 13.94 x
  // 0.85 / 0.5, about 29600 N. Ratios are positive even in reverse, so the next line adds the
  // sign.
  float target = gear == 0 ? 0.0f : torque * gearbox.ratio() * gearbox.finalDrive * 0.85f / wheelRadius * drive;
  target *= headroom * (gear < 0 ? -1.0f : 1.0f);
  if (isBoat) target *= 0.6f;
  // Ramp the drive force: a step from zero to full kicks the chassis (the launch spike).
  // Letting off is immediate.
  if (target * driveForce_ < 0.0f) driveForce_ = 0.0f;
  if (std::abs(target) < std::abs(driveForce_)) driveForce_ = target;
  // The mass term makes the ramp slightly shorter than kLaunchRamp: those 29600 N rise at about
  // 97100 N per second, taking 0.3 s.
  driveForce_ = moveTowards(driveForce_, target, (std::abs(target) / kLaunchRamp + mass) * dt);

  flameTime_ = std::max(0.0f, flameTime_ - dt);
  if (useExhaustFlame && (revLimiting_ || shifted)) flameTime_ = 0.15f;
  flame_ = useExhaustFlame && flameTime_ > 0.0f;

  // Fuel.
  if (engineRunning_ && useFuelConsumption) {
    // Idling burns a fifth of the full-throttle rate. At 0.003 a full tank lasts about 333 s flat
    // out and 1667 s at idle.
    fuel_ = std::max(0.0f, fuel_ - fuelConsumption * (0.2f + 0.8f * drive) * dt);
    if (fuel_ <= 0.0f) killEngine();
  }

  // Per-wheel forces.
  int groundedPowered = 0;
  int groundedAll = 0;
  btVector3 groundNormal(0, 0, 0);
  for (int i = 0; i < n; ++i) {
    const btWheelInfo& w = car.getWheelInfo(i);
    if (!w.m_raycastInfo.m_isInContact) continue;
    ++groundedAll;
    groundNormal += w.m_raycastInfo.m_contactNormalWS;
    if (wheels[static_cast<size_t>(i)].powered) ++groundedPowered;
  }
  // Needs every wheel on the ground, so a vehicle caught at the top of a jump is not held in
  // place.
  const bool parked = std::abs(drive) < 0.01f && glm::length(vel) < kParkSpeed && groundedAll == n;
  const float weightPerWheel = mass * kGravity / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    btWheelInfo& w = car.getWheelInfo(i);
    const WheelSetup& ws = wheels[static_cast<size_t>(i)];
    const bool rear = !ws.front;
    float grip = ws.front ? h.frontGrip : h.rearGrip;
    if (rear && handbrake > 0.1f) grip *= h.handbrakeGrip;
    if (isBoat) grip *= 0.35f;
    // Bullet limits a wheel's force to this factor times its suspension load. It is set every step
    // because the handling preset, the handbrake and the settings can change while driving.
    w.m_frictionSlip = grip;
    w.m_rollInfluence = h.rollInfluence;

    float force = 0.0f;
    if (ws.powered && groundedPowered > 0 && w.m_raycastInfo.m_isInContact) {
      // Shared among the driven wheels that touch the ground, so a lifted wheel passes its share
      // to the others.
      force = driveForce_ / static_cast<float>(groundedPowered);
      if (h.tractionControl) {
        // From the static load: the momentary load swings with the springs and would feed back.
        const float cap = grip * weightPerWheel * 0.95f;
        force = std::clamp(force, -cap, cap);
      }
    }
    // Braking (Bullet ignores a wheel's brake while it is driven, so a brake wins over drive).
    float brakeImpulse = 0.0f;
    // setBrake takes an impulse while applyEngineForce takes a force, hence dt here. On the bus
    // the full pedal means 9000 / 0.5 = 18000 N per wheel.
    if (brake > 0.01f) brakeImpulse = brakeTorque * brake / ws.radius * dt;
    if (rear && handbrake > 0.1f) brakeImpulse = std::max(brakeImpulse, weightPerWheel * 1.2f * handbrake * dt);
    // Runs only without noticeable drive, since any brake impulse cancels the wheel's drive below.
    // Each bus wheel carries 30656 N, so it is slowed by about 368 N, or 981 N in gear with the
    // engine running.
    if (std::abs(force) < 1.0f && brakeImpulse == 0.0f && !isBoat) {
      // Coasting: rolling resistance, plus engine braking in gear.
      float resist = kRollingResistance;
      if (engineRunning_ && gear != 0) resist += kEngineBraking;
      brakeImpulse = weightPerWheel * resist * dt;
    }
    if (parked) brakeImpulse = std::max(brakeImpulse, weightPerWheel * 2.0f * dt); // park hold
    if (brakeImpulse > 0.0f) force = 0.0f;
    car.applyEngineForce(force, i);
    car.setBrake(brakeImpulse, i);
  }

  // Steering: speed-sensitive lock, turned at a finite rate.
  const float lock = h.steerAngle * (1.0f - (1.0f - h.highSpeedSteer) * std::clamp(speedKmh_ / 120.0f, 0.0f, 1.0f));
  // With a 40 degree lock and highSpeedSteer at 0.4, the lock is 28 degrees at 60 km/h and 16 from
  // 120 up.
  steerAngle_ = moveTowards(steerAngle_, steer * lock, h.steerSpeed * dt);
  for (int i = 0; i < n; ++i)
    car.setSteeringValue(wheels[static_cast<size_t>(i)].steered ? steerAngle_ * kDeg2Rad : 0.0f, i);

  // Body forces: air drag, water drag, downforce.
  const float speed = glm::length(vel);
  if (speed > 0.01f) {
    Vec3 drag = -0.5f * 1.2f * dragCoefficient * frontalArea * speed * vel;
    // Water drag grows linearly and resists sideways motion five times as much as forward motion
    // (0.15 + 0.6 against 0.15), so the hull follows its nose.
    if (isBoat) drag += -vel * mass * 0.15f - right * vLat * mass * 0.6f;
    rb.addForce(drag);
    if (h.downforce > 0.0f) rb.addForce(-up * h.downforce * speed * speed * mass / 1000.0f);
  }
  if (h.lateralAssist > 0.0f && groundedAll > 0 && speed > 1.0f)
    rb.addForce(-right * vLat * std::min(1.0f, h.lateralAssist * dt), ForceMode::VelocityChange);
  // Stability aid: damp yaw beyond what the steering asks for.
  if (h.stability > 0.0f && groundedAll > 0) {
    const float wheelbase = std::max(1.0f, std::abs(wheels.front().position.z - wheels.back().position.z));
    // The turn rate the front wheels ask for when rolling without slip: the bus at 10 m/s with 10
    // degrees of steering and a 6 m wheelbase gets 0.29 rad/s.
    const float wanted = vf * std::tan(steerAngle_ * kDeg2Rad) / wheelbase;
    Vec3 av = rb.angularVelocity();
    const float yaw = glm::dot(av, up);
    // Acts only when the body turns faster than asked, so the aid calms a spin but never adds turn
    // to a vehicle that runs wide.
    if (std::abs(yaw) > std::abs(wanted) + 0.05f) {
      const float corrected = lerp(yaw, wanted, std::min(1.0f, h.stability * 5.0f * dt));
      // Changes only the part about the body's up axis, leaving pitch and roll to the suspension.
      rb.setAngularVelocity(av + up * (corrected - yaw));
    }
  }
  // Parked on a slope: cancel the pull of gravity along the ground, so the body does not creep.
  if (parked && groundedAll > 0 && groundNormal.length2() > 0) {
    const Vec3 nrm = glm::normalize(fromBt(groundNormal));
    const Vec3 g(0, -kGravity, 0);
    // Gravity minus its part into the ground; on level ground nothing remains and no force is
    // needed.
    const Vec3 along = g - nrm * glm::dot(g, nrm);
    rb.addForce(-along * mass);
    const Vec3 vIn = vel - nrm * glm::dot(vel, nrm);
    // Halves the remaining creep every step, which handles motion that cancelling gravity alone
    // would let continue.
    rb.addForce(-vIn * 0.5f, ForceMode::VelocityChange);
  }
  if (std::abs(drive) > 0.0f || std::abs(steer) > 0.0f) body.activate(true);

  // Drifting: the body slides at an angle to where it points.
  const float slipAngle = std::atan2(std::abs(vLat), std::abs(vf)) * kRad2Deg;
  // Speed here is the forward part only. At 10 m/s forward, 3 sideways is 16.7 degrees and counts
  // as a drift, while 2 is 11.3 and does not.
  drifting_ = speedKmh_ > 20.0f && slipAngle > 12.0f && groundedAll > 0;
}

// Copies Bullet's wheel state into wheelStates_ and the visual objects each frame; it does nothing
// until the first fixed step has built the vehicle.
void VehiclePhysics::syncWheels() {
  if (!vehicle_) return;
  btRaycastVehicle& car = *vehicle_->vehicle;
  const int n = std::min(car.getNumWheels(), static_cast<int>(wheels.size()));
  wheelStates_.resize(wheels.size());
  for (int i = 0; i < n; ++i) {
    btWheelInfo& w = car.getWheelInfo(i);
    // Bullet clears the contact flag when it recomputes a wheel pose; the drive reads it next step.
    const bool contact = w.m_raycastInfo.m_isInContact;
    // Passing true uses the body's interpolated pose, so wheels move smoothly between fixed steps
    // along with the body.
    car.updateWheelTransform(i, true);
    w.m_raycastInfo.m_isInContact = contact;
    WheelState& s = wheelStates_[static_cast<size_t>(i)];
    const btTransform& t = w.m_worldTransform;
    s.position = fromBt(t.getOrigin());
    s.rotation = glm::normalize(fromBt(t.getRotation()));
    s.grounded = w.m_raycastInfo.m_isInContact;
    s.spinDegrees = static_cast<float>(w.m_rotation) * kRad2Deg;
    const float travel = std::max(0.01f, suspension.travel);
    // 0 at rest length or longer, 1 when shortened by the full travel. With rest length 0.5 and
    // travel 0.45, a length of 0.275 gives 0.5.
    s.compression = std::clamp(
        (suspension.restLength - static_cast<float>(w.m_raycastInfo.m_suspensionLength)) / travel, 0.0f, 1.0f);
    // Bullet reports 1 for full grip and less when sliding, so the value is turned round.
    s.slip = 1.0f - std::clamp(static_cast<float>(w.m_skidInfo), 0.0f, 1.0f);
    s.contactPoint = fromBt(w.m_raycastInfo.m_contactPointWS);
    s.contactNormal = fromBt(w.m_raycastInfo.m_contactNormalWS);
    if (Transform* visual = wheels[static_cast<size_t>(i)].visual.get())
      visual->setPositionAndRotation(s.position, s.rotation);
  }
}

} // namespace engine
