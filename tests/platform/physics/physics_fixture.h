/*
 * Supplies static ground, dynamic boxes and a hook recorder, so that a test can build a scene in a
 * few lines, step it and then compare positions or recorded strings.
 */
#pragma once
// A running engine with helpers that build the small physics scenes of these tests.

#include <string>
#include <vector>

#include "platform/physics.h"
#include "support/engine_test.h"

namespace physics_testing {

class PhysicsTest : public testing_support::EngineTest {
protected:
  engine::GameObject& ground(float size = 200.0f) {
    auto& g = engine::GameObject::create("Ground");
    // Half the 1 m thickness below zero puts the top face at y = 0, so a unit box at rest has its
    // centre at y = 0.5.
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<engine::BoxCollider>(engine::Vec3(size, 1, size));
    return g;
  }
  engine::GameObject& box(const std::string& name, engine::Vec3 pos, engine::Vec3 size = {1, 1, 1}, float mass = 1.0f) {
    auto& g = engine::GameObject::create(name);
    g.transform().setPosition(pos);
    g.addComponent<engine::BoxCollider>(size);
    g.addComponent<engine::Rigidbody>().setMass(mass);
    return g;
  }
};

// Records the contact hooks it sees as "hook:other".
class ContactLog : public engine::Behaviour {
public:
  std::vector<std::string> lines;
  std::vector<engine::Collision> collisions;
  void onTriggerEnter(engine::Collider& o) override { lines.push_back("triggerEnter:" + o.gameObject().name()); }
  void onTriggerExit(engine::Collider& o) override { lines.push_back("triggerExit:" + o.gameObject().name()); }
  void onTriggerStay(engine::Collider&) override { ++stays; }
  // Here c.gameObject is the object holding the other collider, so a compound body is logged under
  // its child's name. Each enter line has one entry in collisions, in the same order; exits add
  // none.
  void onCollisionEnter(const engine::Collision& c) override {
    lines.push_back("collisionEnter:" + c.gameObject->name());
    collisions.push_back(c);
  }
  void onCollisionExit(const engine::Collision& c) override {
    lines.push_back("collisionExit:" + c.gameObject->name());
  }
  void onCollisionStay(const engine::Collision&) override { ++stays; }
  // Trigger and collision stays share this counter.
  int stays = 0;
};

} // namespace physics_testing
