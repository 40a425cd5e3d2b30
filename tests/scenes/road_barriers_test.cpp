#include <gtest/gtest.h>

#include "content/json_reader.h"
#include "content/road_network.h"
#include "content/route_path.h"
#include "platform/physics.h"
#include "scenes/prefabs/road_barriers.h"
#include "scenes/world_builder.h"
#include "support/engine_test.h"

using namespace engine;

namespace {

class RoadBarriersTest : public testing_support::EngineTest {};

float distanceToSegmentXZ(const Vec3& p, const std::array<float, 3>& a3, const std::array<float, 3>& b3) {
  const Vec3 a(a3[0], 0, a3[2]), b(b3[0], 0, b3[2]), q(p.x, 0, p.z);
  const Vec3 ab = b - a;
  const float t = std::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return magnitude(q - (a + ab * t));
}

// The hill road is railed on both sides, and no rail stands on any road it runs beside.
TEST_F(RoadBarriersTest, RailsLineTheRaisedRoadsAndKeepOffEveryRoad) {
  const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const auto rails = scenes::barrierRails(net);
  ASSERT_FALSE(rails.empty());
  for (const scenes::BarrierRail& rail : rails)
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
      const Vec3 p = rail.a + (rail.b - rail.a) * t;
      for (const content::Road& r : net.roads) {
        if (r.kind == content::RoadKind::Water) continue;
        for (size_t i = 1; i < r.points.size(); ++i) {
          const float clear = distanceToSegmentXZ(p, r.points[i - 1], r.points[i]);
          EXPECT_GT(clear, r.width / 2 + 0.3f) << "rail at (" << p.x << ", " << p.z << ") on road " << r.id;
        }
      }
    }
}

// In the built world, sideways from the hill road's lanes a ray meets a rail at the road's
// edge, while along the lanes the way is clear.
TEST_F(RoadBarriersTest, TheRailsAreSolidBesideTheLanesAndClearAlongThem) {
  const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  SceneManager::registerScene(2, "Gameplay", [&] {
    scenes::buildWorld(net);
    scenes::buildRoadBarriers(net);
  });
  SceneManager::loadScene(2);
  frames(1);
  const std::vector<std::string> hill{"c0_3", "k0", "k1", "k2", "k3", "k4"};
  for (float lane : {content::kLaneOffset, -content::kLaneOffset}) {
    const auto path = content::routeLane(net, hill, lane);
    int railed = 0;
    for (size_t i = 1; i < path.size(); ++i) {
      const Vec3 a(path[i - 1].position[0], path[i - 1].position[1], path[i - 1].position[2]);
      const Vec3 b(path[i].position[0], path[i].position[1], path[i].position[2]);
      const Vec3 dir = normalize(Vec3(b.x - a.x, 0, b.z - a.z));
      const float len = magnitude(Vec3(b.x - a.x, 0, b.z - a.z));
      // Along the lane, a metre above the road, from a few metres past one corner to a few
      // metres before the next.
      for (float s = 5.0f; s + 5.0f < len; s += 10.0f) {
        const Vec3 p = a + (b - a) * (s / len) + Vec3(0, 0.8f, 0);
        const auto ahead = Physics::raycast(p, dir, 4.0f);
        EXPECT_FALSE(ahead && ahead->gameObject->name().rfind("GuardRail", 0) == 0)
            << "a rail across the lane at (" << p.x << ", " << p.z << ")";
        if (p.y < 1.5f + scenes::kBarrierRaisedHeight) continue;
        const Vec3 out = lane > 0 ? Vec3(dir.z, 0, -dir.x) : Vec3(-dir.z, 0, dir.x);
        const auto side = Physics::raycast(p, out, 8.0f);
        ASSERT_TRUE(side) << "no rail beside (" << p.x << ", " << p.z << ")";
        EXPECT_EQ(side->gameObject->name().rfind("GuardRail", 0), 0u) << side->gameObject->name();
        ++railed;
      }
    }
    EXPECT_GT(railed, 20);
  }
}

} // namespace
