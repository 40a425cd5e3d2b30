#pragma once
// Colliders: the shapes of an object. A collider belongs to the nearest rigid body on its
// object or above it (all of them form one compound body); without one it is static (or moved
// only by game code). A trigger reports overlaps instead of colliding.

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderState;
}

class Collider : public Behaviour {
public:
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  // Local offset of the shape's centre from the object.
  Vec3 center() const { return center_; }
  void setCenter(const Vec3& c);
  float friction() const { return friction_; }
  void setFriction(float f);
  float bounciness() const { return bounciness_; }
  void setBounciness(float b);

  // The rigid body this collider moves with (empty for static colliders).
  Rigidbody* attachedRigidbody() const;
  // World-space bounds of the shape as last simulated (min, max).
  std::pair<Vec3, Vec3> bounds() const;

  physics_detail::ColliderState* state() const { return state_.get(); }

protected:
  Collider();
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void shapeChanged();

private:
  friend class PhysicsWorld;
  bool trigger_ = false;
  Vec3 center_{0, 0, 0};
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  std::unique_ptr<physics_detail::ColliderState> state_;
};

class BoxCollider : public Collider {
public:
  explicit BoxCollider(Vec3 size = {1, 1, 1}) : size_(size) {}
  Vec3 size() const { return size_; }
  void setSize(const Vec3& s);

private:
  Vec3 size_;
};

class SphereCollider : public Collider {
public:
  explicit SphereCollider(float radius = 0.5f) : radius_(radius) {}
  float radius() const { return radius_; }
  void setRadius(float r);

private:
  float radius_;
};

// A capsule along the local Y axis; height includes the two caps.
class CapsuleCollider : public Collider {
public:
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f) : radius_(radius), height_(height) {}
  float radius() const { return radius_; }
  float height() const { return height_; }
  void setSize(float radius, float height);

private:
  float radius_;
  float height_;
};

// A static triangle mesh (roads, terrain, buildings), in the object's local space.
struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<unsigned> indices; // three per triangle
};

class MeshCollider : public Collider {
public:
  explicit MeshCollider(std::shared_ptr<const TriangleMesh> mesh = nullptr) : mesh_(std::move(mesh)) {}
  const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<const TriangleMesh> mesh);

private:
  std::shared_ptr<const TriangleMesh> mesh_;
};

} // namespace engine
