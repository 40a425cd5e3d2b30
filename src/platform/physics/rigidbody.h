#pragma once
// A rigid body: the object (and the colliders of its children, as one compound) moved by the
// simulation, or moved by game code when kinematic.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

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

// Drawn between its last two physics steps: the transform holds the simulated pose, the
// renderer and the cameras see the blend at the frame's share of the next step (the fixed-step
// accumulator's remainder), for the object and everything under it. A body moved by game code
// since its last step is drawn where it was put.
class Rigidbody : public Behaviour, public PoseCarrier {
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

  // Poses of the last two physics steps and the pose drawn this frame. The object's transform
  // itself holds the pose of the last step.
  Vec3 previousPosition() const { return prevPos_; }
  Quat previousRotation() const { return prevRot_; }
  Vec3 interpolatedPosition() const;
  Quat interpolatedRotation() const;
  const Mat4* drawnOffset() const override;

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
  unsigned long long steps_ = 0; // physics steps that recorded a previous pose
  // The drawn offset, worked out once per frame and step.
  struct Drawn {
    unsigned long long version = ~0ull, steps = ~0ull;
    float share = -1.0f;
    bool moved = false;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Mat4 offset{1.0f};
  };
  mutable Drawn drawn_;
  std::unique_ptr<physics_detail::BodyState> state_;
};

} // namespace engine
