/*
 * Tests transforms: rotation conventions, parent and child poses, lookups by name, and pose
 * carriers, which shift where a tree is drawn without changing the pose that game code reads. Most
 * tests build a small hierarchy, set poses whose world result can be worked out by hand, and
 * compare within a tolerance. Forward is +Z, right is +X, up is +Y, and Euler angles are in
 * degrees. The angle helpers at the end need no engine and use a plain test.
 */
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "support/engine_test.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Compares each component with an absolute tolerance. A failure is reported at the lines in here,
// so the name of the running test tells where it came from.
void expectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, AxesFollowYawAndPitch) {
  auto& g = GameObject::create("car");
  // A yaw of 90 degrees turns forward from +Z to +X, and right from +X to -Z.
  g.transform().setEulerAngles({0, 90, 0});
  expectVec(g.transform().forward(), {1, 0, 0});
  expectVec(g.transform().right(), {0, 0, -1});
  // Setting the angles replaces the earlier yaw. Forward's y becomes -sin(30) = -0.5, which is
  // below the limit of -0.4.
  g.transform().setEulerAngles({30, 0, 0});
  // A positive pitch tilts the nose down.
  EXPECT_LT(g.transform().forward().y, -0.4f);
  // The order of the cross product fixes the handedness: +Z cross +X gives +Y.
  expectVec(g.transform().up(), glm::cross(g.transform().forward(), g.transform().right()));
}

TEST_F(TransformTest, EulerAnglesRoundTripInZeroTo360) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 190, 300}, {0, 359.5f, 0}};
  for (const Vec3& e : cases) {
    const Vec3 back = eulerFromQuat(quatFromEuler(e));
    // Compare the rotations (Euler triples are not unique), and the range.
    EXPECT_LT(angleBetween(quatFromEuler(back), quatFromEuler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
    // Angles are returned from 0 up to but not including 360, so a full turn must come back as 0.
    for (float v : {back.x, back.y, back.z}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 360.0f);
    }
  }
  // A plain yaw comes back as the same yaw, not as its negative.
  EXPECT_NEAR(eulerFromQuat(quatFromEuler({0, -90, 0})).y, 270.0f, 1e-3f);
}

TEST_F(TransformTest, ChildFollowsParentAndSetParentKeepsWorldPose) {
  auto& parent = GameObject::create("parent");
  auto& child = GameObject::create("child", &parent.transform());
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  // In world terms: (0, 0, 1) scaled by 2 is (0, 0, 2), the yaw turns it into (2, 0, 0), and the
  // parent's position makes it (12, 0, 0).
  child.transform().setLocalPosition({0, 0, 1});
  // Local +Z of the parent is world +X, scaled by 2.
  expectVec(child.transform().position(), {12, 0, 0});
  expectVec(parent.transform().inverseTransformPoint(child.transform().position()), {0, 0, 1});

  const Vec3 worldBefore = child.transform().position();
  const Quat rotBefore = child.transform().rotation();
  child.transform().setParent(nullptr);
  expectVec(child.transform().position(), worldBefore);
  EXPECT_LT(angleBetween(child.transform().rotation(), rotBefore), 0.01f);
  // To look the same without its parent, the child has to take over the parent's scale of 2 as its
  // own local scale.
  expectVec(child.transform().localScale(), {2, 2, 2});

  auto& other = GameObject::create("other");
  other.transform().setPosition({0, 5, 0});
  child.transform().setParent(&other.transform(), true);
  expectVec(child.transform().position(), worldBefore);
  // The new parent has neither rotation nor scale, so the local position is a plain difference:
  // (12, 0, 0) - (0, 5, 0) = (12, -5, 0).
  expectVec(child.transform().localPosition(), worldBefore - Vec3(0, 5, 0));
  // Reparenting without keeping the world pose keeps the local one.
  child.transform().setParent(&parent.transform(), false);
  expectVec(child.transform().localPosition(), worldBefore - Vec3(0, 5, 0));
}

TEST_F(TransformTest, LookAtAndDirections) {
  auto& cam = GameObject::create("cam");
  cam.transform().setPosition({0, 10, -10});
  cam.transform().lookAt(Vec3(0, 0, 0));
  expectVec(cam.transform().forward(), glm::normalize(Vec3(0, -10, 10)));
  // The camera looks down at 45 degrees, so its up vector is tilted by as much and its y is
  // cos(45), the square root of 0.5.
  EXPECT_NEAR(cam.transform().up().y, std::sqrt(0.5f), 1e-4f);
  expectVec(cam.transform().inverseTransformDirection(cam.transform().forward()), {0, 0, 1});
  // Looking at its own position changes nothing.
  const Quat before = cam.transform().rotation();
  // The direction to its own position has length zero and cannot be normalized, so the call has to
  // leave the rotation alone.
  cam.transform().lookAt(cam.transform().position());
  EXPECT_LT(angleBetween(before, cam.transform().rotation()), 1e-3f);
}

TEST_F(TransformTest, FindsChildrenByNamePathAndDepth) {
  auto& root = GameObject::create("Base");
  auto& a = GameObject::create("A", &root.transform());
  auto& text = GameObject::create("Text", &a.transform());
  // A second Text directly below the root, so that the deep search has two candidates and its
  // order becomes visible.
  GameObject::create("Text", &root.transform());
  EXPECT_EQ(root.transform().find("A/Text"), &text.transform());
  EXPECT_EQ(root.transform().find("A/Missing"), nullptr);
  EXPECT_EQ(root.transform().findDeep("Text")->parent(), &a.transform()) << "depth-first: A's subtree first";
  EXPECT_EQ(root.transform().child(1)->gameObject().name(), "Text");
  // An index past the last child gives null instead of failing.
  EXPECT_EQ(root.transform().child(5), nullptr);
  EXPECT_EQ(GameObject::find("Base/A/Text"), &text);
  // Only the middle object is switched off; Text is hidden from the search because an ancestor is
  // inactive.
  a.setActive(false);
  EXPECT_EQ(GameObject::find("Base/A/Text"), nullptr) << "find skips inactive objects";
}

TEST_F(TransformTest, ParentingRefusesCycles) {
  auto& a = GameObject::create("a");
  auto& b = GameObject::create("b", &a.transform());
  // Here a would become the child of its own child. The request is dropped and both existing links
  // stay as they were.
  a.transform().setParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
}

// A pose carrier that draws its tree moved by a fixed offset, or where it is (null).
struct FixedCarrier : PoseCarrier {
  std::optional<Mat4> offset;
  // Points into the carrier itself, so the result is valid while the carrier lives and its offset
  // stays set.
  const Mat4* drawnOffset() const override { return offset ? &*offset : nullptr; }
};

TEST_F(TransformTest, TheNearestCarrierThatDrawsElsewhereMovesTheWholeTreeBelowIt) {
  auto& bus = GameObject::create("Bus");
  bus.transform().setPosition({10, 0, 0});
  auto& seat = GameObject::create("Seat", &bus.transform());
  seat.transform().setLocalPosition({0, 1, 2});
  auto& rider = GameObject::create("Rider", &seat.transform());
  rider.transform().setLocalPosition({0, 0.5f, 0});
  // The transforms are given the addresses of these carriers, so the carriers must outlive the
  // drawn poses read below.
  FixedCarrier busCarrier, seatCarrier;
  // The matrix on the right acts first: the rotation turns about the world origin, then the result
  // moves by -0.25 along x.
  busCarrier.offset = glm::translate(Mat4(1.0f), Vec3(-0.25f, 0, 0)) * glm::mat4_cast(angleAxis(90, vec3::up));

  // Nothing carries the tree yet: drawn exactly where it is.
  EXPECT_EQ(rider.transform().carriedFrom(), nullptr);
  EXPECT_EQ(rider.transform().drawnMatrix(), rider.transform().localToWorldMatrix());

  bus.transform().setPoseCarrier(&busCarrier);
  seat.transform().setPoseCarrier(&seatCarrier); // draws where it is, so the bus's offset applies
  // Names the nearest transform with a carrier attached, even though that carrier gives no offset
  // and the bus's one is used for drawing.
  EXPECT_EQ(rider.transform().carriedFrom(), &seat.transform());
  // The offset is multiplied from the left, so it applies in world space on top of the finished
  // world matrix.
  const Mat4 moved = *busCarrier.offset * rider.transform().localToWorldMatrix();
  EXPECT_EQ(rider.transform().drawnMatrix(), moved);
  expectVec(rider.transform().drawnPosition(), Vec3(moved[3]));
  EXPECT_LT(angleBetween(rider.transform().drawnRotation(), angleAxis(90, vec3::up)), 0.01f);
  // The nearer carrier wins once it draws elsewhere itself.
  seatCarrier.offset = glm::translate(Mat4(1.0f), Vec3(0, 3, 0));
  // Offsets do not add up. With its own offset set, the seat's carrier replaces the bus's, and the
  // rider at (10, 1.5, 2) is drawn at (10, 4.5, 2).
  expectVec(rider.transform().drawnPosition(), rider.transform().position() + Vec3(0, 3, 0));
  // The pose game code reads is untouched.
  expectVec(rider.transform().position(), {10, 1.5f, 2});
}

TEST_F(TransformTest, CarrierEpochChangesWithCarriersAndParents) {
  auto& a = GameObject::create("A");
  auto& b = GameObject::create("B");
  FixedCarrier carrier;
  // One action and whether it should change the epoch. The steps run in order on the same objects,
  // so each starts from what the previous one left: repeating a carrier or a parent is a no-op
  // only after the step that set it.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool changes;
  };
  const Step steps[] = {
      {"setting a carrier", [&] { a.transform().setPoseCarrier(&carrier); }, true},
      {"setting the same carrier again", [&] { a.transform().setPoseCarrier(&carrier); }, false},
      {"moving an object",
       [&] {
         b.transform().setPosition({1, 2, 3});
       },
       false},
      {"changing a parent", [&] { b.transform().setParent(&a.transform()); }, true},
      {"keeping the parent", [&] { b.transform().setParent(&a.transform()); }, false},
      {"clearing the carrier", [&] { a.transform().setPoseCarrier(nullptr); }, true},
  };
  for (const Step& s : steps) {
    const auto before = Transform::carrierEpoch();
    s.act();
    // Compares for a difference, not for an amount, since a single action may raise the counter
    // more than once.
    EXPECT_EQ(Transform::carrierEpoch() != before, s.changes) << s.what;
  }
  // By now b is a child of a, whose carrier was cleared last, so nothing carries b either.
  EXPECT_EQ(b.transform().carriedFrom(), nullptr);
}

TEST(MathTest, AngleHelpers) {
  EXPECT_FLOAT_EQ(wrapAngle360(-30), 330);
  EXPECT_FLOAT_EQ(wrapAngle360(720), 0);
  // The shorter way round with its sign: from 350 to 10 is +20 across zero, not -340.
  EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
  // Turning from +Z to +X about the up axis counts as positive, in line with a positive yaw.
  EXPECT_NEAR(signedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90, 1e-3);
  EXPECT_NEAR(signedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90, 1e-3);
  EXPECT_FLOAT_EQ(moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  // A step of 3 from 9 would reach 12, so the result stops at the target.
  EXPECT_FLOAT_EQ(moveTowards(9.0f, 10.0f, 3.0f), 10.0f);
}

} // namespace
