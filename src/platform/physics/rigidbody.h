#pragma once
// A rigid body: the object (and the colliders of its children, as one compound) moved by the
// simulation, or moved by game code when kinematic.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

namespace physics_detail {
struct BodyState;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axis constraints, combinable as flags.
enum RigidbodyConstraints : unsigned {
  kConstraintNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezePositionZ = 1u << 2,
  kFreezeRotationX = 1u << 3,
  kFreezeRotationY = 1u << 4,
  kFreezeRotationZ = 1u << 5,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Behaviour {
public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float kg);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  // Linear and angular damping per second (0 = none).
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  unsigned constraints() const { return constraints_; }
  void setConstraints(unsigned flags);

  // Centre of mass in the object's local space (the body pivots and balances about it).
  Vec3 centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(const Vec3& local);
  Vec3 worldCenterOfMass() const;

  // World-space velocities; angular velocity in radians per second.
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);
  // Velocity of a world point carried by the body.
  Vec3 pointVelocity(const Vec3& worldPoint) const;

  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);

  // Kinematic motion: the body reaches this pose at the next physics step and pushes what it meets.
  void movePosition(const Vec3& p);
  void moveRotation(const Quat& q);

  // Swept collision for fast bodies (on by default for dynamic bodies).
  bool continuousCollision() const { return ccd_; }
  void setContinuousCollision(bool on);

  bool isSleeping() const;
  void wakeUp();

  // Poses of the last two physics steps and their blend at the current frame, for drawing.
  // The object's transform itself holds the pose of the last step.
  Vec3 previousPosition() const { return prevPos_; }
  Quat previousRotation() const { return prevRot_; }
  Vec3 interpolatedPosition() const;
  Quat interpolatedRotation() const;

  physics_detail::BodyState* state() const { return state_.get(); }

protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

private:
  friend class PhysicsWorld;
  void changed();

  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  unsigned constraints_ = kConstraintNone;
  Vec3 centerOfMass_{0, 0, 0};
  bool ccd_ = true;
  Vec3 prevPos_{0, 0, 0};
  Quat prevRot_{1, 0, 0, 0};
  std::unique_ptr<physics_detail::BodyState> state_;
};

} // namespace engine
