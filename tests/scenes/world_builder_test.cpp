#include <gtest/gtest.h>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "scenes/prefabs/parking_lots.h"
#include "scenes/world_builder.h"
#include "support/engine_test.h"

using namespace engine;

namespace {

class WorldBuilderTest : public testing_support::EngineTest {};

TEST_F(WorldBuilderTest, EverySpawnPointHasGroundBeneathIt) {
  const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
  SceneManager::registerScene(2, "Gameplay", [&] {
    scenes::buildWorld(net);
    scenes::buildParkingLots(content::loadParkingLots());
  });
  SceneManager::loadScene(2);
  frames(1);
  for (const auto& level : list.levels) {
    if (level.instanBoadAtStart) continue; // the boat starts on the water
    const auto& p = level.instantiationPoint.position;
    const auto hit = Physics::raycast(Vec3(p[0], p[1] + 20, p[2]), vec3::down, 40.0f);
    ASSERT_TRUE(hit) << "level " << level.index;
    // The parking levels start on their lot's floor.
    const char* ground = level.modeName == "Career" ? "Roads" : "LotFloor";
    EXPECT_EQ(hit->gameObject->name(), ground) << "level " << level.index;
    EXPECT_NEAR(hit->point.y, p[1] + 0.05f, 0.2f) << "level " << level.index;
  }
  // Off the roads the terrain carries you, and the harbour basin lies under the water.
  const auto field = Physics::raycast(Vec3(60, 50, 60), vec3::down, 100.0f);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->gameObject->name(), "Terrain");
  const auto basin = Physics::raycast(Vec3(0, 50, -1060), vec3::down, 100.0f);
  ASSERT_TRUE(basin);
  EXPECT_LT(basin->point.y, net.waterLevel - 1.0f);
}

// The world is drawn from the triangle meshes it is built from, not from primitive stand-ins;
// the lighter world leaves out the lane markings.
TEST_F(WorldBuilderTest, TheWorldIsDrawnFromItsTriangleMeshes) {
  const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  struct Case {
    const char* name;
    bool light;
    std::vector<std::string> drawn;
  };
  const Case cases[] = {
      {"full", false, {"TerrainSurface", "RoadSurface", "RoadMarkings", "Pavements", "WaterSurface"}},
      {"light", true, {"TerrainSurface", "RoadSurface", "Pavements", "WaterSurface"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scenes::WorldObjects w = scenes::buildWorld(net, true, c.light);
    frames(1);
    std::vector<std::string> drawn;
    for (const engine::Transform* child : w.root->transform().children()) {
      const auto* r = child->gameObject().getComponent<platform::MeshRenderer>();
      if (!r) continue;
      drawn.push_back(child->gameObject().name());
      ASSERT_TRUE(r->mesh());
      EXPECT_TRUE(r->mesh()->parts.empty()) << child->gameObject().name() << " is made of primitives";
      EXPECT_FALSE(r->mesh()->surfaces().empty()) << child->gameObject().name();
      for (const auto& s : r->mesh()->surfaces()) EXPECT_TRUE(r->materialFor(s.materialIndex));
    }
    EXPECT_EQ(drawn, c.drawn);
    // What is drawn of the roads is what the vehicles drive on.
    const auto* road = w.root->transform().find("RoadSurface")->gameObject().getComponent<platform::MeshRenderer>();
    const auto* collider = w.roads->getComponent<MeshCollider>();
    ASSERT_TRUE(road && collider);
    EXPECT_EQ(road->mesh()->surfaces().front().indices.size(), collider->mesh()->indices.size());
    engine::Engine::current().destroyNow(w.root.get());
  }
}

} // namespace
