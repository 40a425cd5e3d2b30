// The gameplay scenes on a device with little memory: the road surfaces take the simple shader
// and the full scene leaves out its walking pedestrians.

#include <gtest/gtest.h>

#include "platform/rendering.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

// Plays level 0 in each gameplay scene under a forced memory size, one case per scene and size,
// and looks up materials and objects by name to see whether the lighter content was chosen.
struct OptimizerCase {
  int scene;
  int memoryMB;
  bool lightened;
};

class GameplayOptimizerTest : public testing_support::GameplaySceneFixture,
                              public ::testing::WithParamInterface<OptimizerCase> {
protected:
  // The override is static on Device and would outlive the test; clearing it here also covers a
  // test that a failed ASSERT ended early.
  ~GameplayOptimizerTest() override { Device::setSystemMemoryOverrideMB(std::nullopt); }
};

TEST_P(GameplayOptimizerTest, LowMemoryLightensTheListedMaterialsAndObjects) {
  const OptimizerCase c = GetParam();
  Device::setSystemMemoryOverrideMB(c.memoryMB);
  play(0, c.scene);
  for (const char* name : {"RoadAsphalt", "PavementStone", "KerbStone"}) {
    auto m = platform::Materials::find(name);
    ASSERT_TRUE(m) << name;
    EXPECT_EQ(m->shader, c.lightened ? "Mobile/Diffuse" : "Standard") << name;
  }
  // In the full scene the comparison works both ways: the object must be gone at 2899 MB and
  // present at 2900.
  if (c.scene == MTS::GAMESCENE_INDEX)
    EXPECT_EQ(GameObject::find("Pedestrians") == nullptr, c.lightened);
  else
    EXPECT_NE(GameObject::find("Pedestrians"), nullptr) << "the light scene keeps its few walkers";
}

// The sizes sit either side of the switch: 2899 MB expects the simple shader, 2900 already expects
// Standard.
INSTANTIATE_TEST_SUITE_P(Devices, GameplayOptimizerTest,
                         ::testing::Values(OptimizerCase{MTS::GAMESCENE_INDEX, 2899, true},
                                           OptimizerCase{MTS::GAMESCENE_INDEX, 2900, false},
                                           OptimizerCase{MTS::OPTIMIZEDGAMESCENE_INDEX, 2899, true},
                                           OptimizerCase{MTS::OPTIMIZEDGAMESCENE_INDEX, 2900, false}));

} // namespace
