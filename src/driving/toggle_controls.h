#pragma once
// The control settings panel: how the player steers (the on-screen wheel, tilting, or left and
// right buttons) and which gearbox the vehicles use (manual, semi-automatic, automatic). The
// choices go into the vehicles' global settings and the preference store, and a level applies
// the stored ones when it starts.

#include "platform/engine.h"
#include "platform/ui.h"

class ToggleControls : public engine::Behaviour {
public:
  // Controller types of the vehicle package.
  static constexpr int kButtonsScheme = 0, kTiltScheme = 1, kSteeringWheelScheme = 2;
  // What "Controls_Type" holds for each (the stored codes differ from the package's types).
  static constexpr int kStoredButtons = 0, kStoredSteeringWheel = 1, kStoredTilt = 2;
  // Gearbox modes as stored in "GearBoxEntry".
  static constexpr int kManual = 0, kSemiAutomatic = 1, kAutomatic = 2;

  engine::Ref<platform::Toggle> SteerToggle, TiltToggle, ButtonToggle;
  engine::Ref<platform::Toggle> ManualToggle, SemiAutoToggle, AutomaticToggle;
  int oldIndex = kSemiAutomatic;

  void SteeringControls(bool on);
  void TiltControls(bool on);
  void ButtonControls(bool on);
  void setManualGear(bool on);
  void setSemiAutoGear(bool on);
  void setAutomaticGear(bool on);
  void GearChange();
  void ChangeGearboxSetting(int index);
  void GearboxGUI();
  static void ApplyGearboxSetting(int index);

  // The package's controller type of a stored "Controls_Type" code (the wheel for an unknown one).
  static int schemeOfStoredControls(int stored);
  // Shows the current controller type and gearbox on the toggles (after a click that would
  // leave none of a row on, say).
  void showSettings();
  // Puts the stored control scheme and gearbox on the vehicles (a level's start).
  static void applyStoredSettings();

protected:
  void onEnable() override;

private:
  void showControllerType();
  void chooseGearbox(int index);
  void showGearbox();
};
