#pragma once
// Placement of a scene object: local pose relative to the parent, world queries, hierarchy.

#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

// Something that draws its object, and everything under it, away from the object's pose: a
// rigid body is simulated at the fixed step and drawn between its last two steps.
class PoseCarrier {
public:
  // The rigid motion from the carried object's pose to where it is drawn now, or null when it
  // is drawn where it is; drawn world matrix = offset * world matrix, for the whole tree.
  virtual const Mat4* drawnOffset() const = 0;

protected:
  ~PoseCarrier() = default;
};

class Transform : public Object {
public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  ~Transform() override;

  GameObject& gameObject() const { return *owner_; }

  // Local pose.
  const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p);
  const Quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& e) { setLocalRotation(quatFromEuler(e)); }
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s);

  // World pose.
  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const Vec3& e) { setRotation(quatFromEuler(e)); }
  // The world scale, ignoring skew from rotated non-uniform parents.
  Vec3 lossyScale() const;
  void setPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * vec3::forward; }
  Vec3 right() const { return rotation() * vec3::right; }
  Vec3 up() const { return rotation() * vec3::up; }
  void setForward(const Vec3& f) { setRotation(lookRotation(f, vec3::up)); }

  const Mat4& localToWorldMatrix() const;
  const Mat4& worldToLocalMatrix() const;
  Vec3 transformPoint(const Vec3& p) const;
  Vec3 inverseTransformPoint(const Vec3& p) const;
  // Directions are rotated only; vectors are rotated and scaled.
  Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  Vec3 transformVector(const Vec3& v) const;
  Vec3 inverseTransformVector(const Vec3& v) const;

  void translate(const Vec3& delta, Space space = Space::Self);
  // Rotates by Euler angles in degrees, about the own axes (Self) or the world axes.
  void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void rotate(const Vec3& axis, float angleDegrees, Space space = Space::Self);
  void rotateAround(const Vec3& point, const Vec3& axis, float angleDegrees);
  void lookAt(const Vec3& worldTarget, const Vec3& worldUp = vec3::up);
  void lookAt(const Transform& target, const Vec3& worldUp = vec3::up) { lookAt(target.position(), worldUp); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Keeping the world pose by default; with worldPositionStays false the local pose is kept.
  void setParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* find(std::string_view nameOrPath) const;
  // Depth-first search of all descendants by name.
  Transform* findDeep(std::string_view name) const;
  bool isChildOf(const Transform& ancestor) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling() { setSiblingIndex(0); }
  void detachChildren();

  // Counts changes to the world pose; readers use it to notice movement cheaply.
  unsigned long long version() const { return version_; }

  // Drawing. Game code reads and writes the pose above; the renderer and the cameras draw
  // the object moved by the nearest pose carrier at or above it that draws elsewhere now (a
  // body carried by a moving body, drawn where it is, moves with the one above).
  void setPoseCarrier(const PoseCarrier* carrier);
  const PoseCarrier* poseCarrier() const { return carrier_; }
  // The nearest transform at or above this one with a carrier, or null.
  const Transform* carriedFrom() const;
  // The offset this transform is drawn with now, or null when it is drawn where it is.
  const Mat4* drawnOffset() const;
  Mat4 drawnMatrix() const;
  Vec3 drawnPosition() const;
  Quat drawnRotation() const;
  // Changes whenever a carrier is set or cleared or an object changes parent, so caches of
  // carriedFrom() know when to look again.
  static unsigned long long carrierEpoch();

private:
  friend class GameObject;
  friend class Engine;
  void markDirty();
  void refreshWorld() const;
  void attachTo(Transform* newParent, int index);

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};

  const PoseCarrier* carrier_ = nullptr;
  mutable bool worldDirty_ = true;
  mutable Mat4 localToWorld_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
  // The inverse of localToWorld_, made when first asked for after a change.
  mutable bool inverseDirty_ = true;
  mutable Mat4 worldToLocal_{1.0f};
  unsigned long long version_ = 0;
};

} // namespace engine
