/*
 * Links the settings toggles to the global vehicle settings and the preference store. A click
 * applies its choice at once and stores it, while the show methods only bring the toggles into
 * line with the current state. oldIndex holds the gearbox mode on display; the steering scheme is
 * read back from the vehicle settings instead.
 */
#include "driving/toggle_controls.h"

#include "core/pref_keys.h"
#include "platform/preference_store.h"
#include "platform/vehicle_physics.h"

namespace {

platform::PreferenceStore& store() { return platform::PreferenceStore::instance(); }

void show(platform::Toggle* t, bool on) {
  // Setting without notifying keeps a mere refresh from running the click handlers, which would
  // store and apply again.
  if (t) t->setIsOnWithoutNotify(on);
}

// The two codes differ: tilt is scheme 1 but stored as 2, and the wheel is the reverse.
void applyScheme(int scheme, int stored) {
  engine::VehicleSettings::global().applyMobileScheme(scheme);
  store().setInt(PrefKeys::kControlsType, stored);
}

} // namespace

void ToggleControls::onEnable() {
  showControllerType();
  GearboxGUI();
}

void ToggleControls::showSettings() {
  showControllerType();
  showGearbox();
}

void ToggleControls::showControllerType() {
  switch (engine::VehicleSettings::global().mobileControllerScheme) {
  case kButtonsScheme:
    show(ButtonToggle.get(), true), show(TiltToggle.get(), false), show(SteerToggle.get(), false);
    break;
  case kTiltScheme:
    show(ButtonToggle.get(), false), show(TiltToggle.get(), true), show(SteerToggle.get(), false);
    break;
  case kSteeringWheelScheme:
    show(ButtonToggle.get(), false), show(TiltToggle.get(), false), show(SteerToggle.get(), true);
    break;
  default: break;
  }
}

void ToggleControls::SteeringControls(bool on) {
  // Being switched off is ignored, so only the toggle that turns on makes a choice.
  if (on) applyScheme(kSteeringWheelScheme, kStoredSteeringWheel);
}
void ToggleControls::TiltControls(bool on) {
  if (on) applyScheme(kTiltScheme, kStoredTilt);
}
void ToggleControls::ButtonControls(bool on) {
  if (on) applyScheme(kButtonsScheme, kStoredButtons);
}

void ToggleControls::setManualGear(bool on) {
  if (on) chooseGearbox(kManual);
}
void ToggleControls::setSemiAutoGear(bool on) {
  if (on) chooseGearbox(kSemiAutomatic);
}
void ToggleControls::setAutomaticGear(bool on) {
  if (on) chooseGearbox(kAutomatic);
}

// Steps manual, semi-automatic, automatic and back to manual: 0, 1, 2, 0.
void ToggleControls::GearChange() { chooseGearbox((oldIndex + 1) % 3); }

void ToggleControls::chooseGearbox(int index) {
  oldIndex = index;
  store().setInt(PrefKeys::kGearBoxEntry, index);
  ApplyGearboxSetting(index);
  showGearbox();
}

// Unlike chooseGearbox, this leaves the stored preference untouched.
void ToggleControls::ChangeGearboxSetting(int index) {
  oldIndex = index;
  ApplyGearboxSetting(index);
  showGearbox();
}

void ToggleControls::GearboxGUI() {
  // A stored mode is only taken over for display here; applyStoredSettings is what puts it on the
  // vehicles. Without one, semi-automatic is applied but not stored.
  if (store().hasKey(PrefKeys::kGearBoxEntry)) {
    oldIndex = store().getInt(PrefKeys::kGearBoxEntry, kSemiAutomatic);
  } else {
    ApplyGearboxSetting(kSemiAutomatic);
    oldIndex = kSemiAutomatic;
  }
  showGearbox();
}

void ToggleControls::showGearbox() {
  // A stored value out of range shows as automatic, which is what it applies.
  const int shown = oldIndex == kManual || oldIndex == kSemiAutomatic ? oldIndex : kAutomatic;
  show(ManualToggle.get(), shown == kManual);
  show(SemiAutoToggle.get(), shown == kSemiAutomatic);
  show(AutomaticToggle.get(), shown == kAutomatic);
}

void ToggleControls::ApplyGearboxSetting(int index) {
  auto& s = engine::VehicleSettings::global();
  // Manual clears both flags, semi-automatic sets only automaticGear, and any other index sets
  // both.
  s.automaticGear = index != kManual;
  s.autoReverse = index != kManual && index != kSemiAutomatic;
}

int ToggleControls::schemeOfStoredControls(int stored) {
  switch (stored) {
  case kStoredButtons: return kButtonsScheme;
  case kStoredTilt: return kTiltScheme;
  default: return kSteeringWheelScheme;
  }
}

// Static, so a level can call it without a panel; it changes no toggles and writes nothing to the
// store.
void ToggleControls::applyStoredSettings() {
  auto& s = engine::VehicleSettings::global();
  s.applyMobileScheme(schemeOfStoredControls(store().getInt(PrefKeys::kControlsType, PrefKeys::kControlsTypeDefault)));
  ApplyGearboxSetting(store().getInt(PrefKeys::kGearBoxEntry, PrefKeys::kGearBoxEntryDefault));
}
