// Triangle surfaces of meshes: their checks, and their pixels (front faces only, lit by their
// normals, in fog, casting and taking shadows, and pulled forward by a depth offset).

#include <functional>

#include "platform/rendering.h"
#include "presentation_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using platform::Color;
using platform::MeshRenderer;
using platform::MeshSurface;
using presentation_test::GlTest;

// A square of side `size` centred at `c`, facing `normal` (one of the axes).
MeshSurface square(Vec3 c, float size, Vec3 normal, bool withNormals = true) {
  // Two edges that, crossed in this order, give the normal.
  const Vec3 u = std::abs(normal.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // The edge u must be at right angles to the normal, which is why a normal along y takes z
  // instead. For the normal (0, 1, 0), u is (0, 0, 1) and v is (1, 0, 0), and cross(u, v) gives
  // (0, 1, 0) again.
  const Vec3 v = glm::cross(normal, u);
  const float h = size * 0.5f;
  MeshSurface s;
  // The corners go round the square in order, half a side from the centre, so the two triangles
  // share the diagonal from corner 0 to corner 2 and wind the same way.
  s.positions = {c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h};
  // cross(b - a, c - a) = cross(2hu, 2hu + 2hv) = 4h^2 cross(u, v), which is the normal.
  s.indices = {0, 1, 2, 0, 2, 3};
  // One normal for each of the four positions; without them the mesh has to work them out from the
  // winding.
  if (withNormals) s.normals.assign(4, normal);
  return s;
}

// Builds a mesh with the one surface and hangs it on a new object at its default place, so the
// positions in the surface serve as world positions. The check is an EXPECT because an ASSERT
// cannot be used in a function that returns a value.
MeshRenderer& surfaceObject(MeshSurface s, platform::MaterialRef m, const char* name = "Surface") {
  auto mesh = std::make_shared<platform::Mesh>(name);
  EXPECT_TRUE(mesh->addSurface(std::move(s)));
  GameObject& go = GameObject::create(name);
  return go.addComponent<MeshRenderer>(mesh, std::move(m));
}

// Gives flat colour that needs no light, for the tests about which surface is seen rather than how
// it is lit.
platform::MaterialRef unlit(const char* name, Color c) {
  auto m = platform::Materials::create(name, c);
  m->shader = "Unlit/Color";
  return m;
}

// These tests read mesh data and log lines but no pixels, so they run on the plain engine fixture.
class SurfaceChecks : public testing_support::EngineTest {};

TEST_F(SurfaceChecks, ASurfaceThatIsNotWholeTrianglesOverItsPositionsIsLeftOutByName) {
  struct Case {
    const char* name;
    // Damages one thing in an otherwise good square, so the refusal can have no other cause.
    std::function<void(MeshSurface&)> spoil;
    const char* says;
  };
  // The good square has 4 positions, 6 indices and 4 normals. Index 9 is past the last valid one,
  // 3; dropping an index leaves 5, which is not a multiple of three; dropping a normal leaves 3
  // for 4 positions.
  const Case cases[] = {
      {"an index past the positions", [](MeshSurface& s) { s.indices[4] = 9; }, "past its 4 positions"},
      {"a broken triangle", [](MeshSurface& s) { s.indices.pop_back(); }, "not whole triangles"},
      {"normals not one per position", [](MeshSurface& s) { s.normals.pop_back(); }, "3 normals for 4 positions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case, so the single line counted below belongs to this case's
    // surface.
    engine::LogCapture log;
    platform::Mesh mesh("Kerb");
    MeshSurface s = square({0, 0, 0}, 1, {0, 1, 0});
    c.spoil(s);
    EXPECT_FALSE(mesh.addSurface(s));
    EXPECT_TRUE(mesh.surfaces().empty());
    // An ASSERT, because the next lines read lines()[0], which must exist.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("Mesh 'Kerb'"), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find(c.says), std::string::npos) << log.lines()[0].text;
    EXPECT_TRUE(mesh.addSurface(square({0, 0, 0}, 1, {0, 1, 0}))) << "the mesh takes good surfaces after";
  }
}

TEST_F(SurfaceChecks, NormalsLeftOutFaceTheFrontAndTheBoundsHoldTheSurface) {
  platform::Mesh mesh("Ramp");
  // The square reaches 2 to each side of (2, 1, 0), so x runs from 0 to 4 and y from -1 to 3,
  // while z stays 0. These are the corners the bounds must give.
  ASSERT_TRUE(mesh.addSurface(square({2, 1, 0}, 4, {0, 0, -1}, false)));
  for (const Vec3& n : mesh.surfaces()[0].normals) EXPECT_NEAR(glm::distance(n, Vec3(0, 0, -1)), 0.0f, 1e-5f);
  const platform::Bounds b = mesh.bounds();
  EXPECT_NEAR(glm::distance(b.min(), Vec3(0, -1, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(b.max(), Vec3(4, 3, 0)), 0.0f, 1e-5f);
}

class RenderSurfaces : public GlTest {
protected:
  void SetUp() override {
    GlTest::SetUp();
    // Default settings without fog, so that a colour depends on the material and the lights alone
    // until a test turns fog on.
    platform::RenderSettings::current() = {};
    platform::RenderSettings::current().fog = false;
  }
  void TearDown() override { platform::Materials::resetToBuiltIns(); }
  // The mean of the three channels compares brightness whatever the hue.
  float grey(Color c) { return (c.x + c.y + c.z) / 3.0f; }
};

TEST_F(RenderSurfaces, OnlyTheFrontFaceIsDrawn) {
  camera();
  struct Case {
    const char* name;
    Vec3 normal;
    bool seen;
  };
  // The camera looks along +z, so a square whose normal is -z shows it its front, and one with +z
  // its back.
  for (const Case c : {Case{"facing the camera", {0, 0, -1}, true}, Case{"facing away", {0, 0, 1}, false}}) {
    SCOPED_TRACE(c.name);
    MeshRenderer& r = surfaceObject(square({0, 0, 5}, 2, c.normal), unlit("Red", {1, 0, 0, 1}));
    frames(1);
    EXPECT_EQ(centre().x > 0.9f, c.seen);
    // The surface counts as drawn in both cases: the one facing away is still submitted, and its
    // triangles are dropped later. An empty centre therefore does not come from leaving out the
    // whole object.
    EXPECT_GE(pres().lastDrawnInstances(), 1);
    engine::Engine::current().destroyNow(&r.gameObject());
  }
}

TEST_F(RenderSurfaces, LitByTheirNormalsGivenOrWorkedOutAndFadedByFog) {
  camera();
  GameObject& sun = GameObject::create("Sun");
  // The light travels along (0, -0.17, 0.98), almost straight against the normal (0, 0, -1), so
  // the face gets about 98 % of the full light.
  sun.transform().setEulerAngles({10, 0, 0}); // from behind the camera, a little above
  sun.addComponent<platform::Light>().shadows = false;
  auto paint = platform::Materials::create("Paint", {0.8f, 0.2f, 0.2f, 1});
  MeshRenderer& given = surfaceObject(square({0, 0, 5}, 2, {0, 0, -1}), paint);
  frames(1);
  const Color lit = centre();
  EXPECT_GT(lit.x, 0.5f) << "the sun lights the face it looks at";
  // The second square takes exactly the same place, so the first must be gone or it would still be
  // the one measured.
  engine::Engine::current().destroyNow(&given.gameObject());
  MeshRenderer& worked = surfaceObject(square({0, 0, 5}, 2, {0, 0, -1}, false), paint);
  frames(1);
  EXPECT_NEAR(centre().x, lit.x, 0.02f) << "worked-out normals light it the same";
  auto& rs = platform::RenderSettings::current();
  rs.fog = true;
  rs.fogColor = {0, 0, 1, 1};
  rs.fogStart = 1;
  // The square is 5 m away and the fog is complete at 4 m, so nothing of the paint may be left in
  // the blue.
  rs.fogEnd = 4;
  frames(1);
  EXPECT_LT(centre().x, 0.1f) << "past the fog's end only the fog shows";
  EXPECT_GT(centre().z, 0.9f);
  engine::Engine::current().destroyNow(&worked.gameObject());
}

TEST_F(RenderSurfaces, SurfacesCastAndTakeTheSunsShadows) {
  struct Case {
    const char* name;
    bool surfaceFloor; // else the surface is the roof casting the shadow
  };
  engine::Camera& cam = camera();
  cam.transform().setPosition({0, 8, -8});
  // The line of sight to the origin is at z = -4 when it passes the roof's height of 4 m. The roof
  // reaches from about -3.06 to -1.56 there, so the centre pixel shows the floor and not the roof.
  cam.transform().lookAt(Vec3(0, 0, 0));
  GameObject& sun = GameObject::create("Sun");
  sun.transform().setEulerAngles({60, 0, 0}); // shadows fall towards +z
  sun.addComponent<platform::Light>();
  auto floorPaint = platform::Materials::create("Floor", {0.8f, 0.8f, 0.8f, 1});
  auto roofPaint = platform::Materials::create("Roof", {0.2f, 0.2f, 0.9f, 1});
  // 4 m up and 4 / tan(60) m towards the sun, its shadow lies around the origin.
  const Vec3 roofAt{0, 4, -4.0f / std::tan(60.0f * engine::kDeg2Rad)};
  for (const Case c : {Case{"a box over a triangle floor", true}, Case{"a triangle roof over a plane", false}}) {
    SCOPED_TRACE(c.name);
    GameObject* floor = nullptr;
    GameObject* roof = nullptr;
    if (c.surfaceFloor) {
      floor = &surfaceObject(square({0, 0, 0}, 40, {0, 1, 0}), floorPaint, "Floor").gameObject();
      roof = &GameObject::create("Box");
      roof->transform().setPosition(roofAt);
      roof->transform().setLocalScale({1.5f, 0.2f, 1.5f});
      roof->addComponent<MeshRenderer>(platform::Mesh::primitive(platform::PrimitiveShape::Box), roofPaint);
    } else {
      floor = &GameObject::create("Plane");
      floor->transform().setLocalScale({40, 1, 40});
      floor->addComponent<MeshRenderer>(platform::Mesh::primitive(platform::PrimitiveShape::Plane), floorPaint);
      // The square faces up, towards the sun, and has the same 1.5 m sides as the box in the other
      // case.
      roof = &surfaceObject(square(roofAt, 1.5f, {0, 1, 0}), roofPaint, "Roof").gameObject();
    }
    frames(1);
    // The open spot is in the same row as the centre, so the floor there is seen at a similar
    // slant; it lies to the side, clear of the 1.5 m wide shadow.
    const float shaded = grey(centre()), open = grey(pres().pixel(kWidth / 2 + 40, kHeight / 2));
    // Ambient light still reaches the shadow, so it is measured against the open floor and not
    // against black.
    EXPECT_LT(shaded, open * 0.75f) << "shadow " << shaded << " against open floor " << open;
    engine::Engine::current().destroyNow(floor);
    engine::Engine::current().destroyNow(roof);
  }
}

TEST_F(RenderSurfaces, ADepthOffsetDrawsALayerOverTheSurfaceItLiesOn) {
  camera().transform().setPosition({0, 0, -1});
  auto road = unlit("Road", {0.2f, 0.2f, 0.2f, 1});
  auto line = unlit("Line", {1, 1, 1, 1});
  // Both squares lie at z = 40, so their depths alone cannot put one in front. The offset pulls
  // the marking forward and has to win in either order of creation.
  line->depthOffset = 2;
  // The marking in the very plane of the road, made before it and after it.
  for (bool markingFirst : {true, false}) {
    SCOPED_TRACE(markingFirst ? "marking made first" : "road made first");
    // The marking is made either here or after the road, so both orders are tried with the same
    // two squares.
    MeshRenderer* marking = markingFirst ? &surfaceObject(square({0, 0, 40}, 4, {0, 0, -1}), line, "Line") : nullptr;
    MeshRenderer& asphalt = surfaceObject(square({0, 0, 40}, 30, {0, 0, -1}), road, "Road");
    if (!marking) marking = &surfaceObject(square({0, 0, 40}, 4, {0, 0, -1}), line, "Line");
    frames(1);
    EXPECT_GT(centre().x, 0.9f);
    // The marking reaches 2 m from the centre and the road 15 m, so 30 pixels to the side the
    // marking must have ended.
    EXPECT_LT(pres().pixel(kWidth / 2 + 30, kHeight / 2).x, 0.3f) << "the road around it";
    engine::Engine::current().destroyNow(&marking->gameObject());
    engine::Engine::current().destroyNow(&asphalt.gameObject());
  }
}

} // namespace
