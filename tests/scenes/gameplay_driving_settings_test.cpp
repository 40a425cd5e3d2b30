// The driving settings beside the pause menu as the player works them: the handling preset
// button cycles the presets onto the bus, the steering and gearbox choices are applied and
// stored, and a level starts with the stored choices.

#include <gtest/gtest.h>
#include <string>

#include "core/pref_keys.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

// The trailing slash lets a control's name be appended directly: kCard + "TiltToggle" is a full
// scene path.
const std::string kCard = "Dialogues/PauseDialogue/ControlsCard/";

class GameplayDrivingSettingsTest : public testing_support::GameplayPointerFixture {
protected:
  // A failed ASSERT leaves only this helper, not the calling test, which goes on to its next line.
  void openPause() {
    click("HUD/HudPanel/PauseButton");
    ASSERT_NE(GameObject::find(kCard + "HandlingMode"), nullptr) << "the settings show with the pause menu";
  }
  // A missing toggle is recorded as a failure and read as off, so the test goes on to its other
  // checks.
  static bool isOn(const char* toggle) {
    GameObject* g = GameObject::find(kCard + toggle);
    EXPECT_NE(g, nullptr) << toggle;
    return g && g->getComponent<platform::Toggle>()->isOn();
  }
};

TEST_F(GameplayDrivingSettingsTest, TheHandlingButtonCyclesThePresetsOntoTheBus) {
  play(0);
  openPause();
  const auto& settings = VehicleSettings::global();
  ASSERT_EQ(settings.behaviourPreset, VehicleBehaviourPreset::Simulator);
  // Bound by reference to the component's own string, so the checks after each click read the live
  // text and not a copy from before it.
  auto& label = GameObject::find(kCard + "HandlingMode/Label")->getComponent<platform::Text>()->text;
  EXPECT_EQ(label, "Simulator") << "the button shows the preset in force when it opens";
  struct Step {
    VehicleBehaviourPreset preset;
    int index;
    const char* text;
  };
  // The button's order is not the index order: from Simulator (0) the indices run 1, 3, 2, 4, 5
  // and back to 0, so SemiArcade comes before Drift. The sixth click closes the cycle.
  const Step steps[] = {
      {VehicleBehaviourPreset::Racing, 1, "Racing"}, {VehicleBehaviourPreset::SemiArcade, 3, "SemiArcade"},
      {VehicleBehaviourPreset::Drift, 2, "Drift"},   {VehicleBehaviourPreset::Fun, 4, "Fun"},
      {VehicleBehaviourPreset::Custom, 5, "Custom"}, {VehicleBehaviourPreset::Simulator, 0, "Simulator"}};
  auto* icon = GameObject::find(kCard + "HandlingMode/Icon")->getComponent<platform::Image>();
  // A copy, since the click changes icon->sprite; each picture is compared with the one just
  // before it.
  std::string lastSprite = icon->sprite;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    click(kCard + "HandlingMode");
    EXPECT_EQ(settings.behaviourPreset, s.preset);
    EXPECT_EQ(settings.behaviourIndex, s.index);
    EXPECT_EQ(label, s.text);
    EXPECT_NE(icon->sprite, lastSprite) << "each preset has its own picture";
    lastSprite = icon->sprite;
    // The preset must reach the vehicle and not just the settings: two fields of the handling in
    // force are compared with what handlingFor() gives for the same preset.
    const HandlingProfile applied = VehiclePhysics::playerVehicle()->activeHandling();
    EXPECT_FLOAT_EQ(applied.steerAngle,
                    handlingFor(s.preset, VehiclePhysics::playerVehicle()->customHandling).steerAngle);
    EXPECT_FLOAT_EQ(applied.rearGrip, handlingFor(s.preset, VehiclePhysics::playerVehicle()->customHandling).rearGrip);
  }
}

TEST_F(GameplayDrivingSettingsTest, SteeringAndGearboxChoicesAreAppliedStoredAndShown) {
  play(0);
  openPause();
  EXPECT_TRUE(isOn("SemiAutoToggle")) << "a first opening without a stored gearbox selects semi-automatic";
  struct Case {
    const char* toggle;
    int scheme;         // the vehicles' controller type after the click (-1: unchanged)
    int storedControls; // "Controls_Type" after it (-1: not a steering choice)
    int gearbox;        // "GearBoxEntry" after it (-1: not a gearbox choice)
    bool automatic, autoReverse;
    GearboxMode mode;
  };
  // The rows run in one scene and build on each other: the steering rows expect automatic gears
  // without auto reverse because semi-automatic was selected on opening. Scheme and stored code
  // are numbered differently: tilt is scheme 1 but stored as 2, the wheel is scheme 2 but stored
  // as 1, the buttons are 0 in both.
  const Case cases[] = {
      {"TiltToggle", 1, 2, -1, true, false, GearboxMode::Automatic},
      {"ButtonToggle", 0, 0, -1, true, false, GearboxMode::Automatic},
      {"SteerToggle", 2, 1, -1, true, false, GearboxMode::Automatic},
      {"ManualToggle", -1, -1, 0, false, false, GearboxMode::Manual},
      {"AutomaticToggle", -1, -1, 2, true, true, GearboxMode::Automatic},
      {"SemiAutoToggle", -1, -1, 1, true, false, GearboxMode::Automatic},
      {"SemiAutoToggle", -1, -1, 1, true, false, GearboxMode::Automatic}, // clicked again: it stays the choice
  };
  const auto& settings = VehicleSettings::global();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    // Read before the click, so that a gearbox row (scheme -1) can prove the steering stayed as it
    // was.
    const int schemeBefore = settings.mobileControllerScheme;
    click(kCard + c.toggle);
    EXPECT_EQ(settings.mobileControllerScheme, c.scheme < 0 ? schemeBefore : c.scheme);
    if (c.storedControls >= 0) {
      // The -1 default makes an unwritten key fail even where 0 is the expected code, as for
      // ButtonToggle.
      EXPECT_EQ(store.getInt(PrefKeys::kControlsType, -1), c.storedControls);
    }
    if (c.gearbox >= 0) {
      EXPECT_EQ(store.getInt(PrefKeys::kGearBoxEntry, -1), c.gearbox);
    }
    EXPECT_EQ(settings.automaticGear, c.automatic);
    EXPECT_EQ(settings.autoReverse, c.autoReverse);
    EXPECT_EQ(VehiclePhysics::playerVehicle()->gearboxMode(), c.mode);
    EXPECT_TRUE(isOn(c.toggle)) << "the choice shows";
    // Each bool adds 0 or 1, so a sum of 1 means exactly one toggle of the group is lit; 2 would
    // mean the former choice stayed on.
    const int steeringOn = isOn("SteerToggle") + isOn("TiltToggle") + isOn("ButtonToggle");
    const int gearboxOn = isOn("ManualToggle") + isOn("SemiAutoToggle") + isOn("AutomaticToggle");
    EXPECT_EQ(steeringOn, 1);
    EXPECT_EQ(gearboxOn, 1);
  }
}

struct StoredCase {
  const char* name;
  int controlsType, gearbox;
  int scheme;
  bool automatic;
};

class GameplayStoredSettingsTest : public GameplayDrivingSettingsTest,
                                   public ::testing::WithParamInterface<StoredCase> {};

TEST_P(GameplayStoredSettingsTest, ALevelStartsWithTheStoredChoices) {
  const StoredCase c = GetParam();
  // Stored before play(), because the level takes up the choices as it starts.
  store.setInt(PrefKeys::kControlsType, c.controlsType);
  store.setInt(PrefKeys::kGearBoxEntry, c.gearbox);
  play(0);
  const auto& settings = VehicleSettings::global();
  EXPECT_EQ(settings.mobileControllerScheme, c.scheme);
  EXPECT_EQ(settings.automaticGear, c.automatic);
  // Reversing is the HUD lever's from the start (it switches auto reverse off when it shows),
  // so the stored gearbox tells only whether the gears change by themselves.
  EXPECT_EQ(VehiclePhysics::playerVehicle()->gearboxMode(), c.automatic ? GearboxMode::Automatic : GearboxMode::Manual);
  openPause();
  EXPECT_TRUE(isOn(c.gearbox == 0 ? "ManualToggle" : c.gearbox == 1 ? "SemiAutoToggle" : "AutomaticToggle"));
  const char* steering = c.scheme == 0 ? "ButtonToggle" : c.scheme == 1 ? "TiltToggle" : "SteerToggle";
  EXPECT_TRUE(isOn(steering));
}

// Unknown codes have a fallback: 7 must give scheme 2, the wheel, and 9 the automatic gearbox. The
// name becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stored, GameplayStoredSettingsTest,
                         ::testing::Values(StoredCase{"ButtonsManual", 0, 0, 0, false},
                                           StoredCase{"WheelSemiAutomatic", 1, 1, 2, true},
                                           StoredCase{"TiltAutomatic", 2, 2, 1, true},
                                           StoredCase{"UnknownCodes", 7, 9, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
