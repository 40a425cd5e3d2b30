#include "scenes/prefabs/dashboard.h"

#include "driving/speed_readout.h"
#include "platform/ui.h"
#include "scenes/prefabs/ui_layout.h"

namespace scenes {

void buildDashboard() {
  // Part of the HUD panel, so it hides with the rest of the HUD (a stop's letterbox).
  engine::GameObject* hud = engine::GameObject::find("HUD/HudPanel");
  if (!hud) return;
  const UiLayout ui = UiLayout::build("ui/gameplay_dashboard.json", hud->transform());
  auto& readout = ui.object("Speedometer").addComponent<SpeedReadout>();
  readout.gauge = ui.get<platform::Image>("Speedometer/SpeedFill");
  readout.speed = ui.get<platform::Text>("Speedometer/Speed");
  readout.gear = ui.get<platform::Text>("GearPanel/Gear");
}

} // namespace scenes
