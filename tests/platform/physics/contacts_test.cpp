/*
 * Builds small scenes, steps them with seconds() and frames(), and checks which contact hooks each
 * object hears. ContactLog components on the two sides of a contact turn hook calls into strings
 * such as "triggerEnter:Mover", which the tests compare as a whole list or count. Bodies are
 * driven by velocity, by kinematic targets or by gravity. The effects of ignored layers and
 * disabled colliders show in the resting or falling height instead of in a log.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"

using namespace engine;
using physics_testing::ContactLog;
using physics_testing::PhysicsTest;

namespace {

// Matches whole lines only, so contacts with other objects in the same log do not disturb the
// count.
int count(const std::vector<std::string>& lines, const std::string& s) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), s));
}

// A zone trigger and a body that slides through it.
class TriggerPassTest : public PhysicsTest {
protected:
  GameObject& zone() {
    auto& z = GameObject::create("Zone");
    z.transform().setPosition({0, 1, 10});
    // The box is 2 m deep around z = 10, so it fills z 9 to 11. It reaches from x -3 to 3, which a
    // 1 m box moving along x = 0 cannot miss.
    z.addComponent<BoxCollider>(Vec3(6, 2, 2)).setTrigger(true);
    return z;
  }
  GameObject& mover(bool kinematic) {
    auto& m = box("Mover", {0, 1, 0});
    auto* rb = m.getComponent<Rigidbody>();
    // These scenes have no ground, so with gravity on a dynamic mover would drop below the zone
    // before reaching it.
    rb->setUseGravity(false);
    rb->setKinematic(kinematic);
    return m;
  }
};

TEST_F(TriggerPassTest, OnePassReportsOneEnterAndOneExitOnBothSides) {
  for (bool kinematic : {false, true}) {
    auto& z = zone();
    auto& zoneLog = z.addComponent<ContactLog>();
    auto& m = mover(kinematic);
    auto& moverLog = m.addComponent<ContactLog>();
    // Moves the body at 10 m/s in either mode. A kinematic body needs a new target in each fixed
    // step, while a dynamic one is given its velocity.
    struct Drive : Behaviour {
      bool kin = false;
      void fixedUpdate() override {
        auto* rb = getComponent<Rigidbody>();
        if (kin)
          rb->movePosition(transform().position() + Vec3(0, 0, 10 * Time::deltaTime()));
        else
          rb->setVelocity({0, 0, 10});
      }
    };
    m.addComponent<Drive>().kin = kinematic;
    seconds(2.5); // 25 m: through the zone and well past it
    // Comparing the whole list also catches a second enter or exit during the pass, which a search
    // for one line would miss.
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"triggerEnter:Mover", "triggerExit:Mover"})) << kinematic;
    EXPECT_EQ(moverLog.lines, (std::vector<std::string>{"triggerEnter:Zone", "triggerExit:Zone"})) << kinematic;
    EXPECT_GT(zoneLog.stays, 0);
    EXPECT_GT(m.transform().position().z, 20.0f) << "a trigger does not stop anything";
    // The second round builds a new Zone and Mover in the same places. The first pair has to be
    // gone by then, or its contacts would add lines to the new logs.
    destroy(&z);
    destroy(&m);
    frames(1);
  }
}

TEST_F(TriggerPassTest, BoxTriggerAddedAtRunTimeTravelsWithTheBodyAndReportsToItsObject) {
  auto& m = mover(false);
  auto& log = m.addComponent<ContactLog>();
  auto& post = GameObject::create("Post");
  post.transform().setPosition({3, 1, 12}); // beside the body's path, inside the trigger's width
  post.addComponent<BoxCollider>(Vec3(0.2f, 2, 0.2f));
  frames(2);
  m.getComponent<Rigidbody>()->setVelocity({0, 0, 5});
  // The body is now near z = 1. The trigger added next reaches 5 m ahead of it, to about z = 6, so
  // it starts clear of the post at z = 12 and the enter must come from movement.
  seconds(0.2);
  auto& t = m.addComponent<BoxCollider>(Vec3(8, 8, 10));
  t.setTrigger(true);
  seconds(4); // the 10 m trigger sweeps over the post and leaves it behind
  EXPECT_EQ(log.lines, (std::vector<std::string>{"triggerEnter:Post", "triggerExit:Post"}))
      << "no reports against its own body";
  EXPECT_EQ(t.attachedRigidbody(), m.getComponent<Rigidbody>());
}

TEST_F(PhysicsTest, CollisionReachesBothObjectsAndTheBodyObjectWithNormalAndRelativeVelocity) {
  ground();
  auto& car = GameObject::create("Car");
  // The bumper is 1 m tall, so its underside starts 0.1 m above the ground. The short drop gives
  // the one Ground contact counted at the end.
  car.transform().setPosition({0, 0.6f, 0});
  auto& rb = car.addComponent<Rigidbody>();
  rb.setMass(100);
  auto& carLog = car.addComponent<ContactLog>();
  auto& bumper = GameObject::create("Bumper", &car.transform());
  bumper.addComponent<BoxCollider>(Vec3(2, 1, 4)).setFriction(0); // slides without losing speed
  auto& bumperLog = bumper.addComponent<ContactLog>();
  auto& wall = GameObject::create("Wall");
  wall.transform().setPosition({0, 1, 10});
  wall.addComponent<BoxCollider>(Vec3(10, 2, 1));
  auto& wallLog = wall.addComponent<ContactLog>();
  frames(5);
  rb.setVelocity({0, 0, 8});
  // The bumper's front starts at z = 2 and the wall's near face is at 9.5, so 7.5 m at 8 m/s takes
  // a little under one second.
  seconds(2);
  // The car and bumper also touch the ground, so the wall contact is counted instead of comparing
  // whole logs.
  EXPECT_EQ(count(wallLog.lines, "collisionEnter:Bumper"), 1);
  EXPECT_EQ(count(bumperLog.lines, "collisionEnter:Wall"), 1);
  EXPECT_EQ(count(carLog.lines, "collisionEnter:Wall"), 1) << "the object carrying the body hears it once";
  ASSERT_FALSE(wallLog.collisions.empty());
  const Collision& atWall = wallLog.collisions.back();
  ASSERT_FALSE(atWall.contacts.empty());
  EXPECT_GT(atWall.contacts[0].normal.z, 0.9f) << "from the car towards the wall is +z";
  EXPECT_GT(atWall.relativeVelocity.z, 5.0f) << "the car came at the wall at about 8 m/s";
  // The collider that hit belongs to the child, yet the collision names the body on its parent.
  EXPECT_EQ(atWall.rigidbody, &rb);
  const Collision& atCar = carLog.collisions.back();
  // The same contact heard from the other side: the normal is reversed compared with the one the
  // wall received.
  EXPECT_LT(atCar.contacts[0].normal.z, -0.9f);
  EXPECT_EQ(count(carLog.lines, "collisionEnter:Ground"), 1);
}

TEST_F(PhysicsTest, DestroyingOrDeactivatingInsideAHookIsSafe) {
  ground();
  // Removes its own object from inside the hook that reports the landing: A is destroyed on the
  // spot, B is switched off. The ground's log must still get its enter line for both.
  struct Vanish : Behaviour {
    bool immediate = false;
    void onCollisionEnter(const Collision& c) override {
      if (c.gameObject->name() != "Ground") return;
      if (immediate)
        destroyImmediate(&gameObject());
      else
        gameObject().setActive(false);
    }
  };
  auto& a = box("A", {0, 2, 0});
  a.addComponent<Vanish>().immediate = true;
  auto& b = box("B", {5, 2, 0});
  b.addComponent<Vanish>();
  // The log sits on the ground because A no longer exists after its landing.
  auto* log = &GameObject::find("Ground")->addComponent<ContactLog>();
  seconds(2);
  EXPECT_FALSE(b.activeSelf());
  EXPECT_EQ(count(log->lines, "collisionEnter:B"), 1);
  EXPECT_EQ(count(log->lines, "collisionExit:B"), 1) << "the ground learns that the deactivated box left";
  EXPECT_EQ(count(log->lines, "collisionEnter:A"), 1);
  // B comes back where it was switched off, at the ground, so it makes contact again and Vanish
  // switches it off once more.
  b.setActive(true);
  seconds(0.5);
  EXPECT_EQ(count(log->lines, "collisionEnter:B"), 2) << "back in the world after reactivation";
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOther) {
  LayerMask::define(8, "Ghost");
  auto& floor = ground();
  floor.setLayer(0);
  auto& ghost = box("Ghost", {0, 2, 0});
  ghost.setLayer(8);
  auto& solid = box("Solid", {3, 2, 0});
  Physics::ignoreLayerCollision(0, 8);
  // Asked in the opposite order to the call above, because the rule belongs to the pair and not to
  // a direction.
  EXPECT_TRUE(Physics::getIgnoreLayerCollision(8, 0));
  seconds(1.5);
  // Free fall for 1.5 s covers about 11 m, so a ghost that missed the floor is far below this
  // limit.
  EXPECT_LT(ghost.transform().position().y, -1.0f);
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
  LayerMask::define(8, "");
}

TEST_F(PhysicsTest, DisabledColliderNoLongerCollides) {
  auto& floor = ground();
  auto& b = box("Box", {0, 2, 0});
  seconds(1);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
  // The box is already lying on the floor here, so the change has to release a body in resting
  // contact, not just prevent a new contact.
  floor.getComponent<BoxCollider>()->setEnabled(false);
  seconds(1);
  EXPECT_LT(b.transform().position().y, -0.5f);
}

} // namespace
