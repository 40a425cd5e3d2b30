// The small triggers around the player's vehicle: the two push volumes, the pulsing lamp glow
// and the surface material swap.

#include <gtest/gtest.h>
#include <string>

#include "driving/lens_flare_pulse.h"
#include "driving/push_volumes.h"
#include "driving/surface_mat_change.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class VehicleTriggersTest : public testing_support::EngineTest {
protected:
  // A floating body moving at `velocity`, tagged as asked.
  engine::Rigidbody& body(const char* tag, const Vec3& at, const Vec3& velocity) {
    auto& g = GameObject::create("Body");
    g.setTag(tag);
    g.transform().setPosition(at);
    auto& rb = g.addComponent<engine::Rigidbody>();
    rb.setMass(1000);
    // With gravity and drag off, the body keeps its velocity until a volume or a contact changes
    // it, so the tests can put the difference down to the push.
    rb.setUseGravity(false);
    rb.setDrag(0);
    g.addComponent<engine::BoxCollider>(Vec3(1, 1, 1));
    // The new body takes part in one frame at rest, and its velocity is set afterwards, so the
    // motion begins from the position asked for.
    frames(1);
    rb.setVelocity(velocity);
    return rb;
  }
};

struct TagCase {
  const char* tag;
  bool pushed;
};

class PushVolumeTest : public VehicleTriggersTest, public testing::WithParamInterface<TagCase> {};

// At 10 m/s the body covers the 5 m to the zone's centre in half a second, well within the second
// simulated. The force of 5.0e5 on 1000 kg is 500 m/s², so even 0.002 s of it gains the 1 m/s
// asked for. The untagged body crosses the same zone and must keep its speed.
TEST_P(PushVolumeTest, AddForceGivesThePlayerItsForceOnEntering) {
  const TagCase c = GetParam();
  auto& zone = GameObject::create("Kick");
  zone.transform().setPosition({0, 0, 5});
  zone.addComponent<engine::BoxCollider>(Vec3(6, 6, 2)).setTrigger(true);
  zone.addComponent<AddForceToCar>().forceApplied = {0, 0, 5.0e5f};
  engine::Rigidbody& rb = body(c.tag, {0, 0, 0}, {0, 0, 10});
  seconds(1.0);
  const float gained = rb.velocity().z - 10.0f;
  if (c.pushed) {
    EXPECT_GT(gained, 1.0f) << "pushed on along the force";
    EXPECT_NEAR(rb.velocity().x, 0.0f, 0.05f);
  } else {
    EXPECT_NEAR(gained, 0.0f, 0.05f);
  }
}

// The block's collider is solid, so both bodies hit it and the untagged one may bounce. It arrives
// at 6 m/s and cannot leave much faster, hence the bound of 6.5, while the player must leave at
// more than 20.
TEST_P(PushVolumeTest, ForcePushThrowsThePlayerAwayFromItsCentre) {
  const TagCase c = GetParam();
  auto& block = GameObject::create("Bumper");
  block.transform().setPosition({0, 0, 0});
  block.addComponent<engine::BoxCollider>(Vec3(2, 2, 2));
  auto& push = block.addComponent<ForcePushCar>();
  // The default strength is pinned because the test never sets it, and the 20 m/s expected below
  // depends on it.
  EXPECT_FLOAT_EQ(push.magnitude, 3000000.0f);
  engine::Rigidbody& rb = body(c.tag, {4, 0, 0}, {-6, 0, 0});
  seconds(1.0);
  if (c.pushed)
    EXPECT_GT(rb.velocity().x, 20.0f) << "thrown back the way it came, far harder than a bounce";
  else
    EXPECT_LT(rb.velocity().x, 6.5f) << "an ordinary bounce at most";
}

INSTANTIATE_TEST_SUITE_P(Tags, PushVolumeTest, testing::Values(TagCase{"Player", true}, TagCase{"Untagged", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

// The flare is added before the pulse, which must already hold it when the ASSERT runs. With
// `Speed` at 0.5 a pulse takes one second, half of it rising and half falling, so the samples at
// 0.5 s and 1.0 s meet the top and the dark end.
TEST_F(VehicleTriggersTest, TheLampGlowPulsesWhileOnAndFadesOutWhenSwitchedOff) {
  auto& g = GameObject::create("Lamp");
  auto& flare = g.addComponent<platform::LensFlare>();
  flare.brightness = 0;
  auto& pulse = g.addComponent<LensFlarePulse>();
  ASSERT_EQ(pulse.flare.get(), &flare) << "the flare on its own object";
  pulse.MaxBrightness = 5;
  pulse.Speed = 0.5f;
  g.setActive(false);
  g.setActive(true); // switched on with these settings
  float highest = 0;
  for (int cycle = 0; cycle < 3; ++cycle) {
    seconds(0.5);
    highest = std::max(highest, flare.brightness);
    EXPECT_NEAR(flare.brightness, 5.0f, 0.5f) << "bright at the top of pulse " << cycle;
    seconds(0.5);
    EXPECT_NEAR(flare.brightness, 0.0f, 0.5f) << "dark between pulses";
  }
  // A quarter of a second into the fourth pulse the glow is on its way up. The ASSERT makes sure
  // that there is light left to fade before the script is switched off.
  seconds(0.25);
  ASSERT_GT(flare.brightness, 1.0f);
  pulse.setEnabled(false);
  seconds(0.25);
  EXPECT_GT(flare.brightness, 0.0f) << "fading, not cut";
  seconds(0.5);
  EXPECT_FLOAT_EQ(flare.brightness, 0.0f);
  // This wait is as long as a whole pulse, so a cycle still running after the switch-off would
  // show again within it or leave some brightness at its end.
  seconds(1.0);
  EXPECT_FLOAT_EQ(flare.brightness, 0.0f) << "and no pulse comes back";
}

TEST_F(VehicleTriggersTest, TheSurfaceTakesItsNewMaterialAndAMissingOneChangesNothing) {
  auto road = platform::Materials::create("TestDryRoad", {0.3f, 0.3f, 0.3f, 1});
  auto wet = platform::Materials::create("TestWetRoad", {0.2f, 0.2f, 0.25f, 1});
  auto& g = GameObject::create("Surface");
  auto& r = g.addComponent<platform::MeshRenderer>(platform::Mesh::primitive(platform::PrimitiveShape::Plane), road);
  auto& swap = g.addComponent<SurfaceMatChange>();
  swap.mesh = r;
  // `material` is still unset at this call, so the renderer must keep the road material instead of
  // losing it. The same call after `wet` is assigned makes the swap.
  swap.ChangeMaterialOfSurface();
  EXPECT_EQ(r.material(), road);
  swap.material = wet;
  swap.ChangeMaterialOfSurface();
  EXPECT_EQ(r.material(), wet);
}

} // namespace
