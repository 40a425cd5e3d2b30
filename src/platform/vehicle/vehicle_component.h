#pragma once
// VehiclePhysics: a drivable vehicle on the rigid body of its object. Wheels are suspension
// rays; the engine drives them through the gearbox. The registered player vehicle reads the
// driving actions from Input while it can be controlled; any vehicle also takes inputs written
// directly (autopilot, scripted stops), which take precedence for the frame they are written in.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/contacts.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/resources.h"
#include "platform/engine/routine.h"
#include "platform/vehicle/behaviour_preset.h"
#include "platform/vehicle/gearbox.h"

namespace engine {

class Rigidbody;
class Transform;
namespace vehicle_detail {
struct RaycastVehicle;
}

enum class WheelPosition { FrontLeft, FrontRight, RearLeft, RearRight };

struct WheelSetup {
  std::string name;
  Vec3 position{0, 0, 0}; // wheel centre at rest, in the vehicle object's space
  float radius = 0.5f;
  bool steered = false;
  bool powered = false;
  bool front = false;
  Ref<Transform> visual; // moved and spun to match the wheel, if set
};

struct WheelState {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  bool grounded = false;
  float spinDegrees = 0.0f; // accumulated roll, for drawing
  float compression = 0.0f; // 0 fully extended .. 1 at the bump stop
  float slip = 0.0f;        // 0 gripping .. 1 sliding
  Vec3 contactPoint{0, 0, 0};
  Vec3 contactNormal{0, 1, 0};
};

struct SuspensionSetup {
  float restLength = 0.35f;
  float travel = 0.3f;     // metres of compression before the bump stop
  float stiffness = 35.0f; // per unit of body mass
  float compressionDamping = 1.8f;
  float relaxationDamping = 3.0f;
};

class VehiclePhysics : public Behaviour {
public:
  VehiclePhysics();
  ~VehiclePhysics() override;

  // --- tuning (designer settings) ---
  float engineTorque = 1200.0f;  // N·m at the crank
  float brakeTorque = 9000.0f;   // N·m per wheel at full pedal
  float maximumSpeed = 90.0f;    // km/h governor
  float baseTopSpeed = 100.0f;   // km/h the vehicle is geared for
  float maxReverseSpeed = 25.0f; // km/h
  float idleRpm = 700.0f;
  float maxRpm = 2600.0f;
  float dragCoefficient = 0.7f;
  float frontalArea = 8.0f;       // m²
  float engineStartDelay = 1.0f;  // seconds the starter turns before the engine runs
  float fuelConsumption = 0.002f; // tank fraction per second at full throttle
  Gearbox gearbox;
  SuspensionSetup suspension;
  HandlingProfile customHandling; // used by the Custom preset
  std::vector<WheelSetup> wheels;
  Vec3 towPoint{0, 0.8f, -6.0f}; // where a trailer hitches, local
  bool isBoat = false;           // floats on water: weak sideways grip, water drag, no rolling resistance

  // --- switches ---
  bool canControl = true;
  bool permanentThrottle = false;
  bool useFuelConsumption = true;
  bool useDamage = false;
  bool useEngineHeat = false;
  bool useRevLimiter = true;
  bool useExhaustFlame = false;
  bool useFirstGearClutch = true;
  bool semiAutomaticGear = false;

  // --- engine ---
  // The delayed start: waits engineStartDelay seconds, then runs the engine (not with an empty
  // tank). Safe to start on any behaviour; it ends quietly if the vehicle goes away.
  Routine startEngineRoutine();
  void startEngine();
  void killEngine();
  bool engineRunning() const { return engineRunning_; }
  bool engineStarting() const { return engineStarting_; }
  float engineRpm() const { return rpm_; }
  float engineHeat() const { return heat_; }
  bool revLimiterActive() const { return revLimiting_; }
  bool exhaustFlameActive() const { return flame_; }

  // --- inputs (0..1; steer -1..1) ---
  void setThrottleInput(float v);
  void setBrakeInput(float v);
  void setSteerInput(float v);
  void setHandbrakeInput(float v);
  float throttleInput() const { return throttle_; }
  float brakeInput() const { return brake_; }
  float steerInput() const { return steer_; }
  float handbrakeInput() const { return handbrake_; }

  // --- gears ---
  GearboxMode gearboxMode() const;
  int gear() const { return gearbox.gear(); }
  // 0 first (drive), 1 neutral, 2 reverse; other values are logged and ignored.
  void engageDashboardGear(int index);
  void shiftUp();
  void shiftDown();
  std::string gearLabel() const { return gearbox.label(); }

  // --- state ---
  float speedKmh() const { return speedKmh_; }
  int direction() const { return direction_; }
  bool drifting() const { return drifting_; }
  float damage() const { return damage_; }
  float fuelTank() const { return fuel_; }
  void setFuelTank(float fraction);
  float tankCapacity() const { return 1.0f; }
  Rigidbody* rigidbody() const;
  Vec3 forward() const;
  // The child "CenterOfMass" if the vehicle has one, else its own transform.
  Transform& centerOfMassTransform() const;

  int wheelCount() const { return static_cast<int>(wheels.size()); }
  const WheelState& wheelState(int index) const { return wheelStates_[static_cast<size_t>(index)]; }
  int wheelIndex(WheelPosition p) const;
  Transform* wheelTransform(WheelPosition p) const;
  bool wheelGrounded(WheelPosition p) const;

  // Puts the vehicle at a pose with every motion stopped.
  void moveTo(const Vec3& position, const Quat& rotation);
  void moveTo(const Transform& target);

  HandlingProfile activeHandling() const;

  // --- the player vehicle ---
  static VehiclePhysics* playerVehicle();
  static void registerPlayerVehicle(VehiclePhysics& v);
  static void deregisterPlayerVehicle();
  // The registered vehicle, else a vehicle tagged "Player", else any vehicle in the scene.
  static VehiclePhysics* findPlayerInScene();
  // Builds the template at a pose as the controllable player vehicle with its engine off.
  static VehiclePhysics* spawnPlayerVehicle(const Template& t, const Vec3& position, const Quat& rotation);
  bool isPlayer() const { return playerVehicle() == this; }

  using CollisionListener = std::function<void(VehiclePhysics&, const Collision&)>;
  static int addPlayerCollisionListener(CollisionListener fn);
  static void removePlayerCollisionListener(int id);

  void onCollisionEnter(const Collision& c) override;

protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void fixedUpdate() override;
  void update() override;

private:
  bool ensureVehicle();
  void releaseVehicle();
  void readDriverInput();
  void stepDrive(float dt);
  void syncWheels();
  static Routine engineStartRoutine(Ref<VehiclePhysics> v);

  std::unique_ptr<vehicle_detail::RaycastVehicle> vehicle_;
  std::vector<WheelState> wheelStates_;
  bool engineRunning_ = false;
  bool engineStarting_ = false;
  float throttle_ = 0, brake_ = 0, steer_ = 0, handbrake_ = 0;
  unsigned long long writtenFrame_ = 0;
  bool written_ = false;
  int queuedShift_ = 0;
  bool autoReversed_ = false;
  float speedKmh_ = 0;
  int direction_ = 1;
  bool drifting_ = false;
  float rpm_ = 0;
  float heat_ = 0;
  bool revLimiting_ = false;
  bool flame_ = false;
  float flameTime_ = 0;
  float damage_ = 0;
  float fuel_ = 1.0f;
  float driveForce_ = 0;
  float steerAngle_ = 0;
};

} // namespace engine
