// The guidance arrow over the vehicle, seen from the chase camera: thin, see-through, and clear
// of the checkpoint gate it points to as the bus nears it, so the gate stays in view.

#include <algorithm>
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/vehicle_physics.h"
#include "route/arrow_look_at.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

// Where a box appears from the camera, on the plane one metre in front of it.
struct Seen {
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  bool overlaps(const Seen& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Seen seenFrom(const Camera& cam, const platform::Bounds& b) {
  Seen s;
  const Quat back = glm::inverse(cam.transform().rotation());
  const Vec3 eye = cam.transform().position();
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = b.center + b.extents() * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const Vec3 p = back * (corner - eye);
    if (p.z < 0.1f) continue;
    s.x0 = std::min(s.x0, p.x / p.z), s.x1 = std::max(s.x1, p.x / p.z);
    s.y0 = std::min(s.y0, p.y / p.z), s.y1 = std::max(s.y1, p.y / p.z);
  }
  return s;
}

class GameplayGuidanceArrowTest : public testing_support::GameplaySceneFixture {};

TEST_F(GameplayGuidanceArrowTest, TheArrowIsThinSeeThroughAndClearOfTheGateAhead) {
  play(0);
  seconds(2); // the chase camera settles behind the bus
  GameObject* arrow = GameObject::find("ArrowMesh");
  ASSERT_NE(arrow, nullptr);
  auto* r = arrow->getComponent<platform::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->material()->transparent);
  EXPECT_LT(r->material()->color.w, 0.8f);
  EXPECT_LE(r->mesh()->bounds().size.y, 0.2f);

  // The gate the arrow points to.
  auto* look = arrow->transform().parent()->gameObject().getComponent<ArrowLookAt>();
  ASSERT_NE(look, nullptr);
  ASSERT_TRUE(look->Target);
  auto* gateRenderer = look->Target->gameObject().getComponentInChildren<platform::MeshRenderer>();
  ASSERT_NE(gateRenderer, nullptr);
  GameControllerScript& gc = *GameControllerScript::instance;
  ASSERT_TRUE(gc.cameraObj);
  Camera* cam = gc.cameraObj->getComponentInChildren<Camera>();
  ASSERT_NE(cam, nullptr);
  // The bus waits on its lane at a few distances before the gate.
  VehiclePhysics* bus = VehiclePhysics::playerVehicle();
  ASSERT_NE(bus, nullptr);
  const Vec3 gateAt = look->Target->position();
  Vec3 toBus = bus->transform().position() - gateAt;
  toBus.y = 0;
  const Vec3 away = glm::normalize(toBus);
  for (float distance : {80.0f, 50.0f, 30.0f}) {
    Vec3 at = gateAt + away * distance;
    at.y = bus->transform().position().y;
    bus->transform().setPosition(at);
    bus->rigidbody()->setVelocity({0, 0, 0});
    seconds(1.5);
    const Seen a = seenFrom(*cam, r->worldBounds()), g = seenFrom(*cam, gateRenderer->worldBounds());
    ASSERT_LT(g.x0, g.x1) << "the gate is ahead of the camera at " << distance << " m";
    EXPECT_FALSE(a.overlaps(g)) << distance << " m: arrow " << a.y0 << ".." << a.y1 << ", gate " << g.y0 << ".."
                                << g.y1;
  }
}

} // namespace
