/*
 * Keeps a tree of poses in which the local position, rotation and scale are the source and the
 * world values are caches. Setters write the local pose, world setters after converting through
 * the parent, and then markDirty() flags the whole subtree. The next world query runs
 * refreshWorld(), which first brings the ancestors up to date. Hierarchy edits go through
 * attachTo() and end in the same flagging. The drawn queries put a pose carrier's offset on top
 * and leave the stored pose alone.
 */
#include "platform/engine/transform.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace engine {

namespace {
unsigned long long gCarrierEpoch = 1;
} // namespace

Transform::~Transform() {
  // The owner detaches its tree before destruction; this only guards against stale links.
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (Transform* c : children_) c->parent_ = nullptr;
}

// Has to follow each write to a local pose field, or world queries keep returning the old cache.
// It visits every descendant, so its cost grows with the subtree.
void Transform::markDirty() {
  ++version_;
  if (worldDirty_) {
    // Invariant: below a dirty transform every transform is dirty, but versions still count.
    for (Transform* c : children_) c->markDirty();
    return;
  }
  worldDirty_ = true;
  for (Transform* c : children_) c->markDirty();
}

// Works from const queries because the caches are mutable. Asking the parent recurses up to the
// first clean ancestor, so a clean transform has clean ancestors, which is the other side of the
// rule in markDirty().
void Transform::refreshWorld() const {
  if (!worldDirty_) return;
  // Translation · rotation · scale, written out: the same numbers without two matrix products.
  Mat4 local = glm::mat4_cast(localRotation_);
  // Scaling the columns equals multiplying by a scale matrix on the right: a local scale of (2, 1,
  // 1) doubles the first column only.
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = Vec4(localPosition_, 1.0f);
  if (parent_) {
    localToWorld_ = parent_->localToWorldMatrix() * local;
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    // A plain product per axis: parent scale 2 and local scale 3 give 6, whatever the rotation
    // between them.
    worldScale_ = parent_->lossyScale() * localScale_;
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldDirty_ = false;
  // The inverse is only flagged here; worldToLocalMatrix() computes it on demand, so transforms
  // that are never asked for it don't pay for a matrix inversion.
  inverseDirty_ = true;
}

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  markDirty();
}

Vec3 Transform::position() const {
  refreshWorld();
  return Vec3(localToWorld_[3]);
}

void Transform::setPosition(const Vec3& p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

Quat Transform::rotation() const {
  refreshWorld();
  return worldRotation_;
}

// World rotation is parent * local, so the local one is inverse(parent) * world.
void Transform::setRotation(const Quat& q) { setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

Vec3 Transform::lossyScale() const {
  refreshWorld();
  return worldScale_;
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  // One pass over the children instead of two: the parent's pose does not depend on ours.
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  markDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  refreshWorld();
  return localToWorld_;
}

const Mat4& Transform::worldToLocalMatrix() const {
  refreshWorld();
  if (inverseDirty_) {
    worldToLocal_ = glm::inverse(localToWorld_);
    inverseDirty_ = false;
  }
  return worldToLocal_;
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }

Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }

Vec3 Transform::transformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }

Vec3 Transform::inverseTransformVector(const Vec3& v) const { return Vec3(worldToLocalMatrix() * Vec4(v, 0.0f)); }

// In Self space the step is turned by the world rotation but not scaled: 1 unit stays 1 world unit
// on an object scaled by 2.
void Transform::translate(const Vec3& delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
  const Quat r = quatFromEuler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world axes;
  // swapping the order swaps the meaning.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::rotate(const Vec3& axis, float angleDegrees, Space space) {
  const Quat r = angleAxis(angleDegrees, axis);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float angleDegrees) {
  const Quat r = angleAxis(angleDegrees, axis);
  // Swings the offset from the pivot, then turns the object by the same rotation. An object at (2,
  // 0, 0) turned 180 degrees about the y axis through (1, 0, 0) lands at the origin.
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  const Vec3 dir = worldTarget - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
  // is.
  if (sqrMagnitude(dir) < 1e-12f) return;
  setRotation(lookRotation(dir, worldUp));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Each part takes the first child with that name and never goes back to try a later one of the
// same name. An empty path gives null, and a trailing slash is ignored, so "a/" finds the same
// child as "a".
Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform* Transform::findDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->gameObject().name() == name) return c;
    if (Transform* found = c->findDeep(name)) return found;
  }
  return nullptr;
}

// Counts a transform as a child of itself, which is how setParent() also refuses to make an object
// its own parent.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The index counts places after this transform was taken out: in A, B, C moving A to 1 gives B,
  // A, C. The clamp also brings the childCount() passed by setAsLastSibling() down to the end.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::setAsLastSibling() {
  if (parent_) setSiblingIndex(parent_->childCount());
}

// Relinks without touching the local pose, so the world pose follows the new parent. A null parent
// makes this a root; a negative or too large index appends.
void Transform::attachTo(Transform* newParent, int index) {
  if (parent_) {
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
  }
  parent_ = newParent;
  if (parent_) {
    auto& s = parent_->children_;
    if (index < 0 || index > static_cast<int>(s.size())) index = static_cast<int>(s.size());
    s.insert(s.begin() + index, this);
  }
  worldDirty_ = false; // force the full propagation below
  markDirty();
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->isChildOf(*this)) return; // a cycle would be created
  // The world pose must be read before attachTo(), since afterwards these queries would answer
  // relative to the new parent.
  const Vec3 p = position();
  const Quat r = rotation();
  const Vec3 s = lossyScale();
  attachTo(newParent, -1);
  ++gCarrierEpoch;
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->inverseTransformPoint(p);
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * r);
      const Vec3 ps = parent_->lossyScale();
      // Undoes the product in refreshWorld(): world scale 3 under a parent scale of 2 becomes 1.5.
      // An axis where the parent scale is 0 can't be divided and takes the world value as it is.
      localScale_ = Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
    } else {
      localPosition_ = p;
      localRotation_ = r;
      localScale_ = s;
    }
    markDirty();
  }
  gameObject().hierarchyChanged();
}

void Transform::detachChildren() {
  while (!children_.empty()) children_.back()->setParent(nullptr, true);
}

// The carrier is not owned here and drawnOffset() calls through the pointer, so it has to be
// cleared before the carrier goes away.
void Transform::setPoseCarrier(const PoseCarrier* carrier) {
  if (carrier == carrier_) return;
  carrier_ = carrier;
  ++gCarrierEpoch;
}

const Transform* Transform::carriedFrom() const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t->carrier_) return t;
  return nullptr;
}

const Mat4* Transform::drawnOffset() const {
  // A carrier without an offset at the moment is passed over and the search resumes above it. The
  // first offset found is used alone, not combined with those further up, because it already
  // covers the whole tree below its carrier.
  for (const Transform* t = carriedFrom(); t; t = t->parent_ ? t->parent_->carriedFrom() : nullptr)
    if (const Mat4* offset = t->carrier_->drawnOffset()) return offset;
  return nullptr;
}

Mat4 Transform::drawnMatrix() const {
  const Mat4* offset = drawnOffset();
  return offset ? *offset * localToWorldMatrix() : localToWorldMatrix();
}

Vec3 Transform::drawnPosition() const {
  const Mat4* offset = drawnOffset();
  return offset ? Vec3(*offset * Vec4(position(), 1.0f)) : position();
}

Quat Transform::drawnRotation() const {
  const Mat4* offset = drawnOffset();
  // The 3x3 part drops the offset's translation, and converting it to a quaternion relies on the
  // offset being rigid, without scale.
  return offset ? glm::normalize(glm::quat_cast(glm::mat3(*offset)) * rotation()) : rotation();
}

unsigned long long Transform::carrierEpoch() { return gCarrierEpoch; }

} // namespace engine
