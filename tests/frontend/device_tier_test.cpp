// The device tier decided once from the memory, the quality settings it applies, the optimizer's
// low-memory swap and the object hidden without a network.

#include <gtest/gtest.h>

#include "core/pref_keys.h"
#include "frontend/frontend_fixture.h"
#include "frontend/network_reachability_disabler.h"
#include "frontend/optimizations_anr.h"
#include "frontend/optimizer.h"
#include "platform/rendering.h"

using namespace engine;

namespace {

// The quality settings are static and outlive a test, so the fixture sets them before and after
// every test; the expectations below are differences from its starting values.
class DeviceTierTest : public testing_support::FrontEndTest {
protected:
  // Starts at level 2 with vertical sync off and soft shadows, so that a change made by the tier
  // component shows against known values.
  DeviceTierTest() {
    QualitySettings::setLevel(2);
    QualitySettings::setVSyncCount(0);
    QualitySettings::setHardShadowsOnly(false);
  }
  // The base fixture clears the store and the device overrides but not the quality settings, so
  // they are set here. Vertical sync is left at 1, not at the 0 the tests start from.
  ~DeviceTierTest() override {
    QualitySettings::setLevel(2);
    QualitySettings::setVSyncCount(1);
    QualitySettings::setHardShadowsOnly(false);
  }
  // The tier component's first frame on a device with this much memory.
  void startTier(int memoryMB, bool testingEditor = false) {
    Device::setSystemMemoryOverrideMB(memoryMB);
    // The switch is set after addComponent() returns, so it takes effect in the frame run below.
    GameObject::create("Tier").addComponent<OptimizationsANR>().testingEditor = testingEditor;
    frames(1);
  }
};

// A memory size and the two answers expected for it; both false means the middle tier.
struct TierCase {
  int memoryMB;
  bool lowEnd, highEnd;
};

class TierBoundaryTest : public DeviceTierTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(TierBoundaryTest, MemoryDecidesTheTierAtTheBoundaries) {
  Device::setSystemMemoryOverrideMB(GetParam().memoryMB);
  EXPECT_EQ(OptimizationsANR::IsLowEnd(), GetParam().lowEnd);
  EXPECT_EQ(OptimizationsANR::IsHighEnd(), GetParam().highEnd);
  // Asking for the tier also stores the answers. The default of -1 tells a stored 0 from a key
  // that was never written.
  EXPECT_EQ(store.getInt(PrefKeys::kLowEnd, -1), GetParam().lowEnd ? 1 : 0);
  EXPECT_EQ(store.getInt(PrefKeys::kHighEnd, -1), GetParam().highEnd ? 1 : 0);
}

// The pairs sit on either side of a limit: 1023 MB is low end and 1024 is not, 4024 is not yet
// high end and 4025 is.
INSTANTIATE_TEST_SUITE_P(Boundaries, TierBoundaryTest,
                         ::testing::Values(TierCase{1023, true, false}, TierCase{1024, false, false},
                                           TierCase{4024, false, false}, TierCase{4025, false, true}));

TEST_F(DeviceTierTest, TheTierIsDecidedOnceEvenWhenTheDeviceChanges) {
  Device::setSystemMemoryOverrideMB(1000);
  EXPECT_TRUE(OptimizationsANR::IsLowEnd());
  EXPECT_FALSE(OptimizationsANR::IsHighEnd());
  // 8000 MB would be high end if it were judged afresh, so the unchanged answers show that the
  // first decision holds.
  Device::setSystemMemoryOverrideMB(8000);
  EXPECT_TRUE(OptimizationsANR::IsLowEnd());
  EXPECT_FALSE(OptimizationsANR::IsHighEnd());
}

TEST_F(DeviceTierTest, TheTestingSwitchStoresLowEndWhichStaysOnceTheSwitchIsOff) {
  // This much memory is high end by itself; the stored 1 and level 0 come from the switch.
  startTier(8000, true);
  EXPECT_EQ(store.getInt(PrefKeys::kLowEnd), 1);
  EXPECT_EQ(QualitySettings::level(), 0);
  // Without this, the level 0 left by the first start would satisfy the last check by itself.
  QualitySettings::setLevel(2);
  startTier(8000, false);
  EXPECT_TRUE(OptimizationsANR::IsLowEnd());
  EXPECT_EQ(QualitySettings::level(), 0);
}

TEST_F(DeviceTierTest, ALowEndDeviceDropsToTheLowestQuality) {
  startTier(900);
  EXPECT_EQ(QualitySettings::level(), 0);
  // Level 0 must also arrive as Low in the platform's own settings.
  EXPECT_EQ(platform::QualitySettings::current().level, platform::QualityLevel::Low);
  EXPECT_FALSE(QualitySettings::hardShadowsOnly());
}

TEST_F(DeviceTierTest, AMiddleDeviceLeavesTheLowestQualityAndKeepsSoftShadows) {
  // Starts below the expected level, so that the 1 checked for is a visible change.
  QualitySettings::setLevel(0);
  startTier(2048);
  EXPECT_EQ(QualitySettings::level(), 1);
  EXPECT_FALSE(QualitySettings::hardShadowsOnly());
  EXPECT_EQ(QualitySettings::vSyncCount(), 0);
}

TEST_F(DeviceTierTest, AHighEndDeviceKeepsItsLevelWithHardShadowsAndVerticalSync) {
  // Shadows and vertical sync change from the fixture's values, while level 2 stays.
  startTier(8192);
  EXPECT_EQ(QualitySettings::level(), 2);
  EXPECT_TRUE(QualitySettings::hardShadowsOnly());
  EXPECT_EQ(QualitySettings::vSyncCount(), 1);
}

struct OptimizerCase {
  int memoryMB;
  bool lightened;
};

class OptimizerTest : public testing_support::FrontEndTest, public ::testing::WithParamInterface<OptimizerCase> {};

TEST_P(OptimizerTest, BelowTheFullSceneMemoryMaterialsGoDiffuseAndObjectsHide) {
  Device::setSystemMemoryOverrideMB(GetParam().memoryMB);
  auto listed = platform::Materials::create("ListedBark", {0.4f, 0.3f, 0.2f, 1});
  // An equal material that is not listed, to show that the swap goes by the list.
  auto other = platform::Materials::create("OtherBark", {0.4f, 0.3f, 0.2f, 1});
  GameObject& tree = GameObject::create("FarTrees");
  GameObject& kept = GameObject::create("Road");
  auto& optimizer = GameObject::create("Optimizer").addComponent<Optimizer>();
  optimizer.materilsToSetDiffuse = {listed};
  optimizer.disableObjs = {&tree};
  frames(1);
  const bool l = GetParam().lightened;
  EXPECT_EQ(listed->shader, l ? "Mobile/Diffuse" : "Standard");
  EXPECT_EQ(other->shader, "Standard");
  EXPECT_EQ(tree.activeSelf(), !l);
  EXPECT_TRUE(kept.activeSelf());
  platform::Materials::resetToBuiltIns();
}

// 2900 MB is the smallest amount that keeps the full scene; one less lightens it.
INSTANTIATE_TEST_SUITE_P(Boundary, OptimizerTest,
                         ::testing::Values(OptimizerCase{2899, true}, OptimizerCase{2900, false}));

class ReachabilityTest : public testing_support::FrontEndTest {};

TEST_F(ReachabilityTest, AnObjectNeedingTheNetworkHidesWhenEnabledWithoutOne) {
  GameObject& link = GameObject::create("Link");
  // Inactive while the component is added, so that the setActive(true) below is what enables it.
  link.setActive(false);
  link.addComponent<NetworkReachabilityDisabler>();
  Device::setNetworkOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  link.setActive(true);
  frames(1);
  EXPECT_TRUE(link.activeSelf());
  link.setActive(false);
  // The network goes while the object is hidden, so that the check falls to the next enabling.
  Device::setNetworkOverride(NetworkReachability::NotReachable);
  link.setActive(true);
  frames(1);
  EXPECT_FALSE(link.activeSelf());
}

} // namespace
