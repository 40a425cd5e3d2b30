// Value assets are shared by reference and found by name.

#include <gtest/gtest.h>

#include "core/value_asset_registry.h"
#include "platform/engine/log.h"

namespace {

// Tests the process-wide registry that hands out typed values by name. getOrCreate makes an asset
// or returns the one already there, and find looks it up by name and kind. Holders see each
// other's SetValue because they share one object. The registry outlives each test, so the fixture
// clears it afterwards to keep names from leaking into the next.
class ValueAssets : public ::testing::Test {
protected:
  ~ValueAssets() override { registry.clear(); }
  ValueAssetRegistry& registry = ValueAssetRegistry::instance();
};

TEST_F(ValueAssets, EveryHolderSeesAChangeMadeThroughTheRegistry) {
  auto threshold = registry.getOrCreate<IntValue>("levelUnlockValue", 5);
  auto sameAsset = registry.getOrCreate<IntValue>("levelUnlockValue", 99);
  EXPECT_EQ(threshold, sameAsset) << "one asset per name; the authored value is the first one";
  EXPECT_EQ(threshold->GetValue(), 5);

  // The remote settings look the asset up by name and overwrite it.
  registry.find<IntValue>("levelUnlockValue")->SetValue(12);
  EXPECT_EQ(threshold->GetValue(), 12);
  EXPECT_EQ(sameAsset->value, 12);
}

TEST_F(ValueAssets, TheFourKindsHoldTheirValues) {
  auto b = registry.getOrCreate<BoolValue>("ShowAds", true);
  auto i = registry.getOrCreate<IntValue>("Price", 2000);
  auto f = registry.getOrCreate<FloatValue>("Multiplier", 1.5f);
  auto s = registry.getOrCreate<StringValue>("Greeting", "Welcome");
  b->SetValue(false);
  i->SetValue(-3);
  f->SetValue(0.25f);
  s->SetValue("Hello");
  EXPECT_FALSE(registry.find<BoolValue>("ShowAds")->GetValue());
  EXPECT_EQ(registry.find<IntValue>("Price")->GetValue(), -3);
  // 0.25 is exact in binary, so plain equality is enough for the float.
  EXPECT_EQ(registry.find<FloatValue>("Multiplier")->GetValue(), 0.25f);
  EXPECT_EQ(registry.find<StringValue>("Greeting")->GetValue(), "Hello");
  // Names come back in alphabetical order: ShowAds was created first and is listed last.
  EXPECT_EQ(registry.names(), (std::vector<std::string>{"Greeting", "Multiplier", "Price", "ShowAds"}));
  EXPECT_EQ(registry.findAny("Price")->name(), "Price");
}

TEST_F(ValueAssets, ANameHoldsOneKind) {
  auto flag = registry.getOrCreate<BoolValue>("modeUnlockIntValues", true);
  engine::LogCapture log;
  // A name taken by another kind gives null and the old asset stays, so callers must test the
  // result.
  EXPECT_EQ(registry.getOrCreate<IntValue>("modeUnlockIntValues", 3), nullptr);
  EXPECT_TRUE(log.contains("\"modeUnlockIntValues\" already exists"));
  EXPECT_EQ(registry.find<IntValue>("modeUnlockIntValues"), nullptr);
  EXPECT_EQ(registry.find<BoolValue>("modeUnlockIntValues"), flag);
  EXPECT_EQ(registry.find<BoolValue>("Missing"), nullptr);
}

TEST_F(ValueAssets, AClearedRegistryStartsFromAuthoredValuesWhileHoldersKeepTheirs) {
  auto held = registry.getOrCreate<IntValue>("Price", 100);
  held->SetValue(1);
  registry.clear();
  auto fresh = registry.getOrCreate<IntValue>("Price", 100);
  EXPECT_EQ(fresh->GetValue(), 100);
  // clear() leaves held objects alive but detached: this one keeps 1 while the new asset has 100,
  // so holders must look the name up again.
  EXPECT_EQ(held->GetValue(), 1);
}

} // namespace
