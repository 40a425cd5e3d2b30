#include "scenes/prefabs/signal_mirror_hud.h"

#include "scenes/prefabs/ui_layout.h"
#include "traffic/traffic_light_ui.h"

namespace scenes {

TrafficLightUI& buildSignalMirrorHud(GameControllerScript& gc) {
  // On the HUD panel, so a stop's letterbox hides it with the rest of the HUD.
  engine::Transform& parent = gc.hudPanel ? gc.hudPanel->transform() : gc.transform();
  const UiLayout ui = UiLayout::build("ui/gameplay_signal_mirror.json", parent);
  // The mirror follows its head every frame while shown, so it sits on an object that stays active
  // while the panel is hidden.
  engine::GameObject& owner = engine::GameObject::create("SignalMirrorUI", &parent);
  auto& mirror = owner.addComponent<TrafficLightUI>();
  mirror.trafficLightUIPanel = ui.object("SignalMirror");
  mirror.redLight = ui.object("SignalMirror/RedLens/Lit");
  mirror.yellowLight = ui.object("SignalMirror/YellowLens/Lit");
  mirror.greenLight = ui.object("SignalMirror/GreenLens/Lit");
  TrafficLightUI::hud = mirror;
  return mirror;
}

} // namespace scenes
