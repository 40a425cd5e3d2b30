// The control settings panel on its own: what it shows when it opens, and how each gearbox
// choice is applied and stored.

#include <gtest/gtest.h>

#include "core/pref_keys.h"
#include "driving/toggle_controls.h"
#include "platform/preference_store.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using engine::VehicleSettings;

// The installed store and the vehicle settings are global, so both are put back before and after
// each test; a gearbox choice made in one test cannot reach the next.
class ControlsSettingsTest : public testing_support::EngineTest {
protected:
  ControlsSettingsTest() {
    platform::PreferenceStore::install(&store);
    VehicleSettings::reset();
  }
  ~ControlsSettingsTest() override {
    VehicleSettings::reset();
    platform::PreferenceStore::install(nullptr);
  }
  // The panel with its six toggles, built inactive so a test decides when it opens.
  ToggleControls& panel() {
    // The toggles are assigned after the component is added, and opening reads them, so the object
    // stays inactive until the test calls setActive(true).
    root = &GameObject::create("Panel");
    root->setActive(false);
    auto& p = root->addComponent<ToggleControls>();
    auto toggle = [this](const char* name) {
      return engine::Ref<platform::Toggle>(
          &GameObject::create(name, &root->transform()).addComponent<platform::Toggle>());
    };
    p.SteerToggle = toggle("Steer"), p.TiltToggle = toggle("Tilt"), p.ButtonToggle = toggle("Buttons");
    p.ManualToggle = toggle("Manual"), p.SemiAutoToggle = toggle("SemiAuto"), p.AutomaticToggle = toggle("Automatic");
    return p;
  }
  // The result uses the panel's own numbering: 0 manual, 1 semi-automatic, 2 automatic. The bools
  // add up as ints, so a sum of 1 means one toggle is on; with none on the expectation fails and 2
  // is returned.
  static int gearboxShown(const ToggleControls& p) {
    const bool on[] = {p.ManualToggle->isOn(), p.SemiAutoToggle->isOn(), p.AutomaticToggle->isOn()};
    EXPECT_EQ(on[0] + on[1] + on[2], 1) << "exactly one gearbox shows";
    return on[0] ? 0 : on[1] ? 1 : 2;
  }
  platform::PreferenceStore store;
  GameObject* root = nullptr;
};

TEST_F(ControlsSettingsTest, AFirstOpeningWithoutAStoredGearboxSelectsSemiAutomaticAndAppliesIt) {
  auto& s = VehicleSettings::global();
  // Both values are the opposite of what semi-automatic sets, so the checks below pass only if
  // opening the panel wrote them.
  s.automaticGear = false;
  s.autoReverse = true;
  ToggleControls& p = panel();
  root->setActive(true);
  EXPECT_EQ(p.oldIndex, ToggleControls::kSemiAutomatic);
  EXPECT_EQ(gearboxShown(p), ToggleControls::kSemiAutomatic);
  EXPECT_TRUE(s.automaticGear);
  EXPECT_FALSE(s.autoReverse);
}

struct SchemeCase {
  int scheme;
  bool steer, tilt, buttons;
};

class SchemeMirrorTest : public ControlsSettingsTest, public testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeMirrorTest, OpeningMirrorsTheVehiclesControllerType) {
  const SchemeCase c = GetParam();
  ToggleControls& p = panel();
  // What the toggles showed before; an unknown type leaves them so.
  p.SteerToggle->setIsOnWithoutNotify(true);
  // On, on, off matches none of the types 0 to 2, so the toggles must change for those and stay as
  // they are for type 5.
  p.TiltToggle->setIsOnWithoutNotify(true);
  p.ButtonToggle->setIsOnWithoutNotify(false);
  VehicleSettings::global().mobileControllerScheme = c.scheme;
  root->setActive(true);
  EXPECT_EQ(p.SteerToggle->isOn(), c.steer);
  EXPECT_EQ(p.TiltToggle->isOn(), c.tilt);
  EXPECT_EQ(p.ButtonToggle->isOn(), c.buttons);
}

INSTANTIATE_TEST_SUITE_P(Types, SchemeMirrorTest,
                         testing::Values(SchemeCase{0, false, false, true}, SchemeCase{1, false, true, false},
                                         SchemeCase{2, true, false, false}, SchemeCase{5, true, true, false}));

struct GearboxCase {
  int index;
  bool automatic, autoReverse;
};

class GearboxSettingTest : public ControlsSettingsTest, public testing::WithParamInterface<GearboxCase> {};

TEST_P(GearboxSettingTest, EachModeSetsTheAutomaticGearAndAutoReverse) {
  const GearboxCase c = GetParam();
  auto& s = VehicleSettings::global();
  // Starting from the opposites forces both fields to be written: index 0 begins with true and
  // true and must end with false and false.
  s.automaticGear = !c.automatic;
  s.autoReverse = !c.autoReverse;
  ToggleControls::ApplyGearboxSetting(c.index);
  EXPECT_EQ(s.automaticGear, c.automatic);
  EXPECT_EQ(s.autoReverse, c.autoReverse);
}

// Index 0 alone turns the automatic gear off, and 1 keeps it on without auto reverse; -1 and 7 lie
// outside the three modes and act like 2.
INSTANTIATE_TEST_SUITE_P(Modes, GearboxSettingTest,
                         testing::Values(GearboxCase{0, false, false}, GearboxCase{1, true, false},
                                         GearboxCase{2, true, true}, GearboxCase{-1, true, true},
                                         GearboxCase{7, true, true}));

TEST_F(ControlsSettingsTest, TheGearChangeCyclesAndStoresWhileAPreviewChangeStoresNothing) {
  ToggleControls& p = panel();
  root->setActive(true);
  // With nothing stored the panel opens on 1, so the first change gives 2, the next wraps to 0,
  // and the fourth is back at 2.
  for (const int expected : {2, 0, 1, 2}) {
    p.GearChange();
    EXPECT_EQ(p.oldIndex, expected);
    // The fallback -1 is no gearbox index, so a missing entry cannot pass for a stored one.
    EXPECT_EQ(store.getInt(PrefKeys::kGearBoxEntry, -1), expected);
    EXPECT_EQ(gearboxShown(p), expected);
    EXPECT_EQ(VehicleSettings::global().automaticGear, expected != 0);
  }
  p.ChangeGearboxSetting(0);
  EXPECT_EQ(gearboxShown(p), 0);
  EXPECT_FALSE(VehicleSettings::global().automaticGear);
  EXPECT_EQ(store.getInt(PrefKeys::kGearBoxEntry, -1), 2) << "a change without a choice is not stored";
  // Reopened, the panel shows the stored choice again.
  root->setActive(false);
  root->setActive(true);
  EXPECT_EQ(gearboxShown(p), 2);
  // A choice switched off changes nothing.
  p.setManualGear(false);
  EXPECT_EQ(store.getInt(PrefKeys::kGearBoxEntry, -1), 2);
}

} // namespace
