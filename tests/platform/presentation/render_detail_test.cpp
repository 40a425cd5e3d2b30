// What the renderer saves without changing the picture: round shapes drawn small take fewer
// triangles over the same outline, and the sky shades only what the meshes leave uncovered.

#include <algorithm>
#include <cmath>

#include "platform/presentation/primitive_geometry.h"
#include "platform/rendering.h"
#include "presentation_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using platform::Color;
using platform::MeshRenderer;
using platform::PrimitiveShape;
using platform::detail::buildPrimitive;
using platform::detail::Detail;
using platform::detail::Geometry;

// Cheaper drawing is checked against an unchanged result, first on bare geometry and then on
// rendered frames. The geometry tests need no GL: they build each shape at several levels and
// compare triangle counts, extents and the gap between outline and circle. The rendering tests
// count draw calls and instances relative to a first frame measured in the same test, and read
// pixels to show that meshes and sky still land where they should. Fog and other shared render
// settings are reset around each rendering test.
struct Extent {
  // The limits start inside out so that the first vertex replaces both. A geometry without
  // vertices would keep min above max.
  Vec3 min{1e9f}, max{-1e9f};
};
Extent extentOf(const Geometry& g) {
  Extent e;
  for (const auto& v : g.vertices) {
    e.min = glm::min(e.min, Vec3(v.px, v.py, v.pz));
    e.max = glm::max(e.max, Vec3(v.px, v.py, v.pz));
  }
  return e;
}

TEST(PrimitiveDetail, RoundShapesHaveACoarseDetailOverTheSameExtentAndFlatOnesStayTheSame) {
  struct Case {
    PrimitiveShape shape;
    bool round;
  };
  const Case cases[] = {{PrimitiveShape::Sphere, true},   {PrimitiveShape::Capsule, true},
                        {PrimitiveShape::Cylinder, true}, {PrimitiveShape::Box, false},
                        {PrimitiveShape::Plane, false},   {PrimitiveShape::Wedge, false},
                        {PrimitiveShape::Arrow, false},   {PrimitiveShape::Quad, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    const Geometry full = buildPrimitive(c.shape, Detail::Full);
    const Geometry coarse = buildPrimitive(c.shape, Detail::Coarse);
    ASSERT_FALSE(coarse.indices.empty());
    ASSERT_EQ(coarse.indices.size() % 3, 0u);
    // An index past the last vertex would make the extent and outline checks read outside the
    // vertex array, so this stops the test at once.
    for (std::uint32_t i : coarse.indices) ASSERT_LT(i, coarse.vertices.size());
    if (c.round) {
      // Three indices make a triangle, so the ratio of index counts is the ratio of triangles: a
      // full shape with 300 indices needs a coarse one with fewer than 150.
      EXPECT_LT(coarse.indices.size() * 2, full.indices.size()) << "under half the triangles";
    } else {
      EXPECT_EQ(coarse.indices.size(), full.indices.size());
      EXPECT_EQ(coarse.vertices.size(), full.vertices.size());
    }
    // Fewer segments can shrink a shape. A ring of 6 with a vertex on the X axis still reaches 0.5
    // along X but only 0.433 along Z, so a coarser ring must keep vertices on both axes.
    const Extent a = extentOf(full), b = extentOf(coarse);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(a.min[axis], b.min[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(a.max[axis], b.max[axis], 1e-4f) << "axis " << axis;
    }
    for (const auto& v : coarse.vertices)
      ASSERT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-3f) << "unit normals";
  }
}

// The level a round shape takes below its size threshold keeps its outline within a pixel of
// the true circle there, and each level down takes fewer triangles over the same extent.
TEST(PrimitiveDetail, EachLevelDownIsCheaperAndItsOutlineStaysWithinAPixelAtItsThreshold) {
  struct Case {
    Detail detail, finer;
    // The threshold this level is used below. The check further down takes it as the shape's
    // radius on screen, in pixels.
    float belowPixels;
  };
  const Case levels[] = {{Detail::Coarse, Detail::Full, platform::detail::kCoarseBelowPixels},
                         {Detail::Tiny, Detail::Coarse, platform::detail::kTinyBelowPixels}};
  for (PrimitiveShape shape : {PrimitiveShape::Sphere, PrimitiveShape::Capsule, PrimitiveShape::Cylinder}) {
    for (const Case& c : levels) {
      SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(shape) << " level "
                                      << static_cast<int>(c.detail));
      const Geometry g = buildPrimitive(shape, c.detail);
      const Geometry finer = buildPrimitive(shape, c.finer);
      ASSERT_FALSE(g.indices.empty());
      for (std::uint32_t i : g.indices) ASSERT_LT(i, g.vertices.size());
      EXPECT_LT(g.indices.size(), finer.indices.size());
      const Extent a = extentOf(finer), b = extentOf(g);
      for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(a.max[axis], b.max[axis], 1e-4f) << "axis " << axis;
      // The widest ring (radius 0.5 about Y): its edges' middles fall short of the circle by the
      // sagitta, which at the threshold's radius must stay under a pixel.
      float shortest = 0.5f;
      for (std::size_t t = 0; t + 2 < g.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
          const auto& p = g.vertices[g.indices[t + e]];
          // The modulo closes the triangle, so its edges are taken as 0-1, 1-2 and 2-0.
          const auto& q = g.vertices[g.indices[t + (e + 1) % 3]];
          // Both ends must lie on the widest ring. This drops edges that run in to a cap's centre,
          // whose middles are far inside the circle without being part of the outline.
          const bool onRim = std::hypot(p.px, p.pz) > 0.499f && std::hypot(q.px, q.pz) > 0.499f;
          // Edges that climb from one height to another belong to the side of the shape and not to
          // a ring.
          if (!onRim || std::fabs(p.py - q.py) > 1e-4f) continue;
          shortest = std::min(shortest, std::hypot(0.5f * (p.px + q.px), 0.5f * (p.pz + q.pz)));
        }
      // If no rim edge were found, shortest would still be 0.5, the gap would come out as 0 and
      // the check below would pass without measuring anything.
      ASSERT_LT(shortest, 0.5f) << "the rim's edges are found";
      // The unit shapes have a radius of 0.5, so this is the scale at which that radius covers
      // belowPixels. With a threshold of 20 it is 40 pixels per unit: a ring of 8 falls short by
      // 0.038 units, or 1.5 pixels, and fails, while a ring of 16 falls short by about 0.4 pixels
      // and passes.
      const float pixelsPerUnit = c.belowPixels / 0.5f;
      EXPECT_LT((0.5f - shortest) * pixelsPerUnit, 1.0f) << "the outline's largest gap, in pixels";
    }
  }
}

platform::MaterialRef unlit(const char* name, Color c) {
  auto m = platform::Materials::create(name, c);
  m->shader = "Unlit/Color";
  return m;
}

MeshRenderer& shape(PrimitiveShape s, Vec3 at, platform::MaterialRef m, Vec3 size) {
  GameObject& go = GameObject::create("Shape");
  go.transform().setPosition(at);
  go.transform().setLocalScale(size);
  return go.addComponent<MeshRenderer>(platform::Mesh::primitive(s), std::move(m));
}

class RenderDetail : public presentation_test::GlTest {
protected:
  void SetUp() override {
    GlTest::SetUp();
    platform::RenderSettings::current() = {};
    // Fog is off by default here so that distant meshes keep their plain colour. The sky test
    // turns it on, as it needs the fog's colour at the horizon.
    platform::RenderSettings::current().fog = false;
  }
  void TearDown() override {
    platform::Materials::resetToBuiltIns();
    platform::RenderSettings::current() = {};
  }
};

TEST_F(RenderDetail, AFarSphereTakesTheCoarseDetailAndStillCoversItsPixels) {
  camera();
  shape(PrimitiveShape::Sphere, {0, 0, 4}, unlit("Red", {1, 0, 0, 1}), {2, 2, 2});
  frames(1);
  // The baseline is measured and not written as a number, so calls that have nothing to do with
  // the spheres cancel out in the comparisons below.
  const int nearOnly = pres().lastDrawCalls();
  EXPECT_GT(centre().x, 0.9f);
  // The second sphere has a material of its own and still adds no call, so a difference in colour
  // alone must not split a batch.
  shape(PrimitiveShape::Sphere, {1.5f, 0, 5}, unlit("Red2", {1, 0, 0, 1}), {2, 2, 2});
  frames(1);
  EXPECT_EQ(pres().lastDrawCalls(), nearOnly) << "another sphere near by shares the full-detail call";
  // Far off to the left of the near one, and small on screen.
  MeshRenderer& far = shape(PrimitiveShape::Sphere, {-20, 0, 60}, unlit("Green", {0, 1, 0, 1}), {3, 3, 3});
  // The far sphere's radius of 1.5 m at 60 m covers about 2.6 pixels, against some 26 for the near
  // sphere. That difference in size on screen is what selects another level of detail.
  frames(1);
  EXPECT_EQ(pres().lastDrawCalls(), nearOnly + 1) << "the far sphere is drawn from the coarse buffers";
  // At 60 degrees across 160 pixels: x = -20 at 60 m is about 46 pixels left of the centre.
  const int x = kWidth / 2 - static_cast<int>(std::lround(20.0 / 60.0 / std::tan(glm::radians(30.0)) * kHeight / 2));
  // The offset works out at 34.6 pixels and rounds to 35, so column 45 is read. The sphere's
  // radius of 2.6 pixels leaves room for the rounding, and the near sphere ends at about column
  // 53.
  EXPECT_GT(pres().pixel(x, kHeight / 2).y, 0.9f) << "its middle is covered";
  engine::Engine::current().destroyNow(&far.gameObject());
}

TEST_F(RenderDetail, TheSkyFillsWhatTheMeshesLeaveAndNeverCoversThem) {
  platform::RenderSettings::current().fog = true;
  platform::RenderSettings::current().fogColor = {0.9f, 0.9f, 0.9f, 1};
  engine::Camera& cam = camera({0, 0, 1, 1});
  cam.farClipPlane = 1000;
  shape(PrimitiveShape::Box, {0, 0, 10}, unlit("Red", {1, 0, 0, 1}), {3, 3, 3});
  frames(1);
  EXPECT_GT(centre().x, 0.9f) << "the box, not the sky";
  EXPECT_LT(centre().z, 0.1f);
  const Color top = pres().pixel(kWidth / 2, kHeight - 2);
  EXPECT_GT(top.z, 0.9f) << "the sky above, towards its zenith colour";
  EXPECT_LT(top.x, 0.9f);
  // The camera looks level, so the middle row is the horizon. The box covers about 18 pixels to
  // each side of the centre, which leaves column 2 to the sky.
  const Color horizon = pres().pixel(2, kHeight / 2);
  EXPECT_GT(horizon.x, 0.7f) << "the horizon in the fog's colour";
  EXPECT_GT(horizon.z, 0.85f);
}

TEST_F(RenderDetail, AMeshJustShortOfTheFarPlaneIsNotCoveredByTheSky) {
  engine::Camera& cam = camera({0, 0, 1, 1});
  cam.farClipPlane = 1000;
  // The box is 10 deep and spans 985 to 995 m, 5 m short of the far plane. There its depth is
  // almost the largest that can be stored, so a sky drawn even slightly nearer than the far plane
  // would turn the centre blue.
  shape(PrimitiveShape::Box, {0, 0, 990}, unlit("Red", {1, 0, 0, 1}), {400, 400, 10});
  frames(1);
  EXPECT_GT(centre().x, 0.9f);
  EXPECT_LT(centre().z, 0.1f);
}

} // namespace

namespace {

// A car-like mesh of boxes, a wedge and wheels, as the traffic's models are made.
platform::MeshRef carMesh() {
  // Seven parts are built from three shapes: two boxes, a wedge and four wheels. The last argument
  // picks the material slot, 0 or 1, and matches the order of the list passed to setMaterials, so
  // a mesh that used a third slot would need a longer list.
  auto mesh = std::make_shared<platform::Mesh>("Car");
  mesh->add(PrimitiveShape::Box, {0, 0.6f, 0}, {1.8f, 0.7f, 4.2f}, 0);
  mesh->add(PrimitiveShape::Box, {0, 1.2f, -0.2f}, {1.6f, 0.6f, 2.2f}, 1);
  mesh->add(PrimitiveShape::Wedge, {0, 1.0f, 1.4f}, {1.6f, 0.3f, 0.6f}, 1);
  for (float x : {-0.85f, 0.85f})
    for (float z : {-1.3f, 1.3f}) mesh->add(PrimitiveShape::Cylinder, {x, 0.35f, z}, {0.7f, 0.25f, 0.7f}, 0);
  return mesh;
}

} // namespace

TEST_F(RenderDetail, ManyRenderersOfOneMeshShareTheDrawCallsOfOne) {
  camera();
  const platform::MeshRef mesh = carMesh();
  const std::vector<platform::MaterialRef> paints = {unlit("Paint", {0.8f, 0.2f, 0.2f, 1}),
                                                     unlit("Windows", {0.1f, 0.1f, 0.2f, 1})};
  auto car = [&](Vec3 at) {
    GameObject& go = GameObject::create("Car");
    go.transform().setPosition(at);
    go.addComponent<MeshRenderer>(mesh, nullptr).setMaterials(paints);
  };
  // All far enough to take the same detail, spread across the view.
  car({0, -2, 60});
  // One car is drawn alone first. Its call and instance counts are the yardstick for the full set,
  // so the test does not depend on how many calls a car takes.
  frames(1);
  const int callsForOne = pres().lastDrawCalls();
  const int instancesForOne = pres().lastDrawnInstances();
  ASSERT_GT(instancesForOne, 0);
  // The loop starts at 1 because the first car is already there. The others stand in a grid from
  // -14 to 14 across and -4 to 4 up, well inside the view at 60 m, which reaches about 46 m
  // sideways and 34 m up. A car out of view would be culled and break the exact product below.
  constexpr int kCars = 40;
  for (int i = 1; i < kCars; ++i)
    car({static_cast<float>(i % 8) * 4.0f - 14.0f, static_cast<float>(i / 8) * 2.0f - 4.0f, 60});
  frames(1);
  EXPECT_EQ(pres().lastDrawCalls(), callsForOne) << "each shape's parts of every car go in one call";
  EXPECT_EQ(pres().lastDrawnInstances(), kCars * instancesForOne) << "and every part is drawn";
}
