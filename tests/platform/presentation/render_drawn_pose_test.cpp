// The renderer draws meshes and cameras where the pose carrier above them puts them (a rigid
// body between two physics steps), and keeps the list of enabled mesh renderers it draws.

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/rendering.h"
#include "presentation_fixture.h"

namespace {

using engine::GameObject;
using engine::Mat4;
using engine::Vec3;
using platform::MeshRenderer;

// The drawn pose and the pose that game code reads are kept apart, and pixels show which one the
// renderer used. A stub carrier on a parent object reports either no offset or a fixed one, and
// the same scene is drawn before and after it is set, once with the box under the carrier and once
// with the camera. The last test needs no graphics: it switches renderers on and off by several
// routes and looks each one up in the shared list of enabled renderers.
struct FixedCarrier : engine::PoseCarrier {
  std::optional<Mat4> offset;
  // Null means that objects are drawn where they stand. Otherwise the pointer leads into this
  // object's own optional, so it is good only while the carrier lives and the offset stays set.
  const Mat4* drawnOffset() const override { return offset ? &*offset : nullptr; }
};

MeshRenderer& redBox(engine::Transform* parent, Vec3 at) {
  GameObject& go = GameObject::create("Box", parent);
  go.transform().setPosition(at);
  auto m = platform::Materials::create("Red", {1, 0, 0, 1});
  m->shader = "Unlit/Color";
  return go.addComponent<MeshRenderer>(platform::Mesh::primitive(platform::PrimitiveShape::Box), m);
}

class RenderDrawnPose : public presentation_test::GlTest {
protected:
  void SetUp() override {
    GlTest::SetUp();
    platform::RenderSettings::current() = {};
    platform::RenderSettings::current().fog = false;
  }
  void TearDown() override { platform::Materials::resetToBuiltIns(); }
};

TEST_F(RenderDrawnPose, WhatACarrierMovesIsDrawnMovedTheCameraToo) {
  struct Case {
    const char* name;
    bool carryCamera; // else the box
  };
  for (const Case c : {Case{"the box rides on the carrier", false}, Case{"the camera rides on it", true}}) {
    SCOPED_TRACE(c.name);
    GameObject& rig = GameObject::create("Rig");
    FixedCarrier carrier;
    rig.transform().setPoseCarrier(&carrier);
    engine::Camera& cam = camera();
    if (c.carryCamera) cam.transform().setParent(&rig.transform());
    // When the camera is carried the box has no parent, so the offset moves one of the two and
    // never both. If both moved together, the picture would not change.
    MeshRenderer& box = redBox(c.carryCamera ? nullptr : &rig.transform(), {0, 0, 5});
    frames(1);
    EXPECT_GT(centre().x, 0.9f) << "drawn where it is while the carrier draws in place";
    // The box 1.5 m to the right, or the camera 1.5 m to the left: either way it shows right of centre.
    carrier.offset = glm::translate(Mat4(1.0f), Vec3(c.carryCamera ? -1.5f : 1.5f, 0, 0));
    EXPECT_EQ(box.transform().position(), Vec3(0, 0, 5)) << "the pose game code reads stays";
    frames(1);
    EXPECT_LT(centre().x, 0.1f);
    // 1.5 m at a distance of 5 m is 1.5 / 5 / tan 30 x 60, about 31 pixels. The box's left side
    // starts about 23 pixels right of the centre, which is why the centre is black by now.
    EXPECT_GT(pres().pixel(kWidth / 2 + 31, kHeight / 2).x, 0.9f);
    // The carrier is a local of this loop round and the rig was given its address, so the link is
    // cut before the carrier goes out of scope.
    rig.transform().setPoseCarrier(nullptr);
    engine::Engine::current().destroyNow(&rig);
    engine::Engine::current().destroyNow(&box.gameObject());
    engine::Engine::current().destroyNow(&cam.gameObject());
  }
}

class EnabledRenderers : public testing_support::EngineTest {};

TEST_F(EnabledRenderers, ListHoldsTheRenderersThatAreOnAndOnlyThose) {
  auto listed = [](const MeshRenderer& r) {
    const auto& all = MeshRenderer::enabledRenderers();
    // Counting by address, and not just searching, also catches a renderer that was listed twice.
    return std::count(all.begin(), all.end(), &r);
  };
  MeshRenderer& a = redBox(nullptr, {0, 0, 0});
  MeshRenderer& b = redBox(nullptr, {1, 0, 0});
  MeshRenderer& c = redBox(nullptr, {2, 0, 0});
  EXPECT_EQ(listed(a) + listed(b) + listed(c), 3);
  struct Step {
    const char* what;
    std::function<void()> act;
    bool aListed, bListed, cListed;
  };
  // The steps build on each other and must run in this order. All three renderers are checked
  // after each one, so a removal that drops or disturbs a neighbour in the list shows up too.
  const Step steps[] = {
      {"a disabled", [&] { a.setEnabled(false); }, false, true, true},
      {"b's object inactive", [&] { b.gameObject().setActive(false); }, false, false, true},
      {"a enabled again", [&] { a.setEnabled(true); }, true, false, true},
      {"b's object active again", [&] { b.gameObject().setActive(true); }, true, true, true},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(listed(a), s.aListed ? 1 : 0) << s.what;
    EXPECT_EQ(listed(b), s.bListed ? 1 : 0) << s.what;
    EXPECT_EQ(listed(c), s.cListed ? 1 : 0) << s.what;
  }
  // Once its object is destroyed, a must not be used again, so its removal is checked through the
  // list's size.
  const std::size_t before = MeshRenderer::enabledRenderers().size();
  engine::Engine::current().destroyNow(&a.gameObject());
  EXPECT_EQ(MeshRenderer::enabledRenderers().size(), before - 1);
  EXPECT_EQ(listed(b) + listed(c), 2) << "the others stay listed";
}

} // namespace
