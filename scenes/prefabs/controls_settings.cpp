/*
 * Puts the stored choices into effect, builds the settings card and joins its widgets to two
 * components on it. A toggle's change runs one ToggleControls method and then showSettings, while
 * the handling button runs ChangeMode. The listeners hold Refs and test them before each call.
 */
#include "scenes/prefabs/controls_settings.h"

#include "scenes/prefabs/ui_layout.h"

namespace scenes {

namespace {

using Choice = void (ToggleControls::*)(bool);

// `path` is relative to the card: "TiltToggle" looks up "ControlsCard/TiltToggle". The slot is
// filled before the listener is added, so the panel knows its toggle by the time a change arrives.
void bind(const UiLayout& ui, const char* path, engine::Ref<platform::Toggle>& slot, ToggleControls& panel,
          Choice choice) {
  auto& toggle = ui.get<platform::Toggle>(std::string("ControlsCard/") + path);
  slot = toggle;
  engine::Ref<ToggleControls> ref(&panel);
  toggle.onValueChanged.addListener([ref, choice](bool on) {
    if (!ref) return;
    ((*ref).*choice)(on);
    // A click on the choice already made would leave its row empty: it shows again.
    ref->showSettings();
  });
}

} // namespace

ControlsSettings buildControlsSettings(GameControllerScript& gc) {
  ToggleControls::applyStoredSettings();
  // The card hangs under the pause dialogue if the controller already has one, so the dialogues
  // must be built first; otherwise it goes under the controller's own object.
  engine::Transform& parent = gc.pauseDialogue ? gc.pauseDialogue->transform() : gc.transform();
  const UiLayout ui = UiLayout::build("ui/gameplay_controls.json", parent);
  engine::GameObject& card = ui.object("ControlsCard");

  auto& handling = card.addComponent<PhysicsModeButton>();
  handling.image = ui.get<platform::Image>("ControlsCard/HandlingMode/Icon");
  handling.text = ui.get<platform::Text>("ControlsCard/HandlingMode/Label");
  engine::Ref<PhysicsModeButton> handlingRef(&handling);
  ui.get<platform::Button>("ControlsCard/HandlingMode").onClick.addListener([handlingRef] {
    if (handlingRef) handlingRef->ChangeMode();
  });

  auto& controls = card.addComponent<ToggleControls>();
  bind(ui, "SteerToggle", controls.SteerToggle, controls, &ToggleControls::SteeringControls);
  bind(ui, "TiltToggle", controls.TiltToggle, controls, &ToggleControls::TiltControls);
  bind(ui, "ButtonToggle", controls.ButtonToggle, controls, &ToggleControls::ButtonControls);
  bind(ui, "ManualToggle", controls.ManualToggle, controls, &ToggleControls::setManualGear);
  bind(ui, "SemiAutoToggle", controls.SemiAutoToggle, controls, &ToggleControls::setSemiAutoGear);
  bind(ui, "AutomaticToggle", controls.AutomaticToggle, controls, &ToggleControls::setAutomaticGear);
  return {handling, controls};
}

} // namespace scenes
