#pragma once
// Turns the touching pairs of each physics step into enter, stay and exit hooks: one event per
// pair of colliders and step, raised on both objects (and on the objects carrying their rigid
// bodies), with references checked before every call so hooks may destroy or deactivate objects.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/engine/contacts.h"
#include "platform/engine/ref.h"
#include "platform/physics/collider.h"

class btDispatcher;

namespace engine {

class PhysicsWorld;

class ContactTracker {
public:
  void gather(const PhysicsWorld& world, btDispatcher& dispatcher);
  void deliver();
  // Colliders touching this one after the last step (for tests and queries).
  int touchingPairs() const { return static_cast<int>(previous_.size()); }

private:
  struct Pair {
    Ref<Collider> a, b;
    bool trigger = false;
    std::vector<ContactPoint> points; // normals from b towards a
    Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
    Vec3 impulse{0, 0, 0};
  };
  enum class Phase { Enter, Stay, Exit };
  using Key = std::pair<unsigned long long, unsigned long long>;

  void send(Pair& p, Phase phase);
  void sendSide(Collider& self, Collider& other, const Pair& p, bool selfIsA, Phase phase, const Ref<Collider>& selfRef,
                const Ref<Collider>& otherRef);

  std::map<Key, Pair> current_, previous_;
};

} // namespace engine
