// The sensing grid answers the AI cars' rays as physics rays would: oriented boxes, nearest
// hit, no hit from inside a box, layer masks, the first of parallel rays that hits wins, and
// it follows cars as they move and forgets them when they go.

#include <gtest/gtest.h>
#include <optional>

#include "traffic/traffic_sensing.h"
#include "traffic_fixture.h"

namespace {

using engine::Vec3;
using traffic::TrafficSensing;
using traffic_testing::TrafficTest;

// Single-bit masks, so a test can cast against one layer or combine both with `|`.
constexpr unsigned kCars = engine::LayerMask::bit(traffic::kTrafficCarLayer);
constexpr unsigned kPlayer = engine::LayerMask::bit(traffic::kPlayerVehicleLayer);

struct RayCase {
  const char* what;
  Vec3 origin;
  Vec3 direction;
  float length;
  unsigned mask;
  float carYaw;                 // degrees, the car standing at (0, 0, 20)
  // Counted from the box's near face: 0 means the ray enters exactly there, and nullopt means that
  // no hit is expected.
  std::optional<float> enterAt; // where the ray enters the car's box, if it hits
};

class SensingRayTest : public TrafficTest, public testing::WithParamInterface<RayCase> {};

TEST_P(SensingRayTest, HitsTheCarsBoxWhereAPhysicsRayWould) {
  const RayCase& c = GetParam();
  CarAiController& car = makeCar({0, 0, 20});
  car.transform().setEulerAngles({0, c.carYaw, 0});
  frames(1); // the car's entry follows its pose
  // Taken from the collider itself, so the expected distance follows the car's real size. At 90
  // degrees of yaw the box's x half extent lies along the ray instead of z.
  const Vec3 half = car.bodyCollider->size() * 0.5f;
  const auto hit = TrafficSensing::get().raycast(c.origin, c.direction, c.length, c.mask);
  // Stops the test on a mismatch, so past the next line both optionals hold a value and
  // `*c.enterAt` can be read.
  ASSERT_EQ(hit.has_value(), c.enterAt.has_value()) << c.what;
  if (!hit) return;
  EXPECT_EQ(hit->object, &car.gameObject()) << c.what;
  EXPECT_EQ(hit->car, &car) << c.what;
  // The expected entry is given as a distance from the car's centre line, in half extents.
  const float expected = 20.0f - (c.carYaw == 0.0f ? half.z : half.x) + *c.enterAt;
  EXPECT_NEAR(hit->rayDistance, expected, 1e-3f) << c.what;
}

// The two cases at x = 1.4 belong together: the same ray misses at yaw 0 and hits at yaw 90, which
// only an oriented box gives. They need a car whose half width is under 1.4 and half length over
// 1.4. The 15 m ray also needs a half length under 5, since the near face is at 20 minus that. The
// direction of length 7 must give the same distance as a unit one. Names use the index because
// GoogleTest does not accept spaces or punctuation in them.
INSTANTIATE_TEST_SUITE_P(
    Rays, SensingRayTest,
    testing::Values(RayCase{"straight at the car's tail", {0, 1, 0}, {0, 0, 1}, 60, kCars, 0, 0.0f},
                    RayCase{"a ray shorter than the gap", {0, 1, 0}, {0, 0, 1}, 15, kCars, 0, std::nullopt},
                    RayCase{"pointing away", {0, 1, 0}, {0, 0, -1}, 60, kCars, 0, std::nullopt},
                    RayCase{"shifted past the car's side", {1.4f, 1, 0}, {0, 0, 1}, 60, kCars, 0, std::nullopt},
                    RayCase{"over the roof", {0, 2.5f, 0}, {0, 0, 1}, 60, kCars, 0, std::nullopt},
                    RayCase{"from inside the box", {0, 1, 20}, {0, 0, 1}, 60, kCars, 0, std::nullopt},
                    RayCase{"the player's layer only", {0, 1, 0}, {0, 0, 1}, 60, kPlayer, 0, std::nullopt},
                    RayCase{"a car turned across the road", {1.4f, 1, 0}, {0, 0, 1}, 60, kCars, 90, 0.0f},
                    RayCase{"any length direction", {0, 1, 0}, {0, 0, 7}, 60, kCars, 0, 0.0f}),
    [](const testing::TestParamInfo<RayCase>& i) { return "Case" + std::to_string(i.index); });

class SensingTest : public TrafficTest {};

TEST_F(SensingTest, TheFirstOfParallelRaysThatHitsWinsEvenOverANearerHitOfALaterRay) {
  CarAiController& far = makeCar({0, 0, 50});
  CarAiController& near = makeCar({2.0f, 0, 15});
  frames(1);
  const Vec3 o(0, 1, 0);
  // The centre ray reaches the far car at z = 50 and passes beside the near one, which stands at x
  // = 2. Only the third ray, at x = 1.4, meets the near car.
  const Vec3 origins[3] = {o, o + Vec3(-1.4f, 0, 0), o + Vec3(1.4f, 0, 0)};
  auto hit = TrafficSensing::get().raycastFirst(origins, {0, 0, 1}, 60, kCars);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->car, &far);
  // Without the far car the third ray's near car answers.
  engine::destroy(&far.gameObject());
  // The grid gets a frame to drop the destroyed car before the second cast; `far` must not be used
  // from here on.
  frames(1);
  hit = TrafficSensing::get().raycastFirst(origins, {0, 0, 1}, 60, kCars);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->car, &near);
}

TEST_F(SensingTest, ThePlayersVehicleIsSeenOnItsLayerOnlyAndTheAskingCarNever) {
  enterScene(traffic_testing::kEndlessScene);
  engine::VehiclePhysics& bus = makePlayer({0, 0, 30});
  CarAiController& car = makeCar({0, 0, 0});
  frames(1);
  const auto seen = TrafficSensing::get().raycast({0, 1, 0}, {0, 0, 1}, 60, kPlayer | kCars, &car.gameObject());
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->object, &bus.gameObject());
  // The player's vehicle has no AI controller, so a hit on it is known by `object` alone.
  EXPECT_EQ(seen->car, nullptr);
  // The bus is centred at z = 30 and its box reaches 5.5 m back, so the ray enters at 24.5.
  EXPECT_NEAR(seen->rayDistance, 30.0f - 5.5f, 1e-3f);
  EXPECT_FALSE(TrafficSensing::get().raycast({0, 1, 0}, {0, 0, 1}, 60, kCars, &car.gameObject()));
}

TEST_F(SensingTest, ACarIsFoundWhereItMovedToAndNotWhereItWas) {
  CarAiController& car = makeCar({0, 0, 20});
  frames(1);
  car.transform().setPosition({300, 0, -140});
  frames(1);
  // The old spot is cast at first, so an entry left behind there would show up as a hit.
  EXPECT_FALSE(TrafficSensing::get().raycast({0, 1, 0}, {0, 0, 1}, 60, kCars));
  const auto hit = TrafficSensing::get().raycast({300, 1, -180}, {0, 0, 1}, 60, kCars);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->car, &car);
  engine::destroy(&car.gameObject());
  frames(1);
  EXPECT_FALSE(TrafficSensing::get().raycast({300, 1, -180}, {0, 0, 1}, 60, kCars));
  // A missed ray alone could also mean a misplaced entry; the count shows that it is gone.
  EXPECT_EQ(TrafficSensing::get().carCount(), 0);
}

TEST_F(SensingTest, NearestAheadKeepsToTheCorridorAndReportsTheCarsPathSpeed) {
  CarAiController& inLane = makeCar({0, 0, 30});
  // Nearer than the car in the lane, so it would win if the sideways distance were ignored.
  makeCar({3.5f, 0, 20}); // the next lane
  makeCar({0, 0, 55});    // further on in the lane
  makeCar({0, 0, -10});   // behind
  platform::WaypointPath& path = makePath("Lane", 4, {0, 0, 30});
  inLane.refSplineScrpt->setPath(&path);
  inLane.refSplineScrpt->moveToPathFirst = true;
  inLane.refSplineScrpt->startMoving();
  inLane.refSplineScrpt->speed = 7.0f;
  frames(1);
  auto ahead = TrafficSensing::get().nearestAhead({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ahead->car, &inLane);
  // Compared with the live position, as the car may have moved during the frame. The distance runs
  // to the car's origin, not to its rear face as with a ray.
  EXPECT_NEAR(ahead->distance, inLane.transform().position().z, 1e-3f);
  EXPECT_FLOAT_EQ(ahead->speed, inLane.refSplineScrpt->speed);
  // No frame runs between the pause and the next query, so the stop has to show at once.
  inLane.refSplineScrpt->pause(0);
  ahead = TrafficSensing::get().nearestAhead({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ahead->speed, 0.0f);
  // With a range of 25 the car near z = 30 is too far, and the one at z = 20 is in range but
  // outside the corridor.
  EXPECT_FALSE(TrafficSensing::get().nearestAhead({0, 0, 0}, {0, 0, 1}, 25));
}

} // namespace
