#include "scenes/prefabs/traffic_damage_hud.h"

#include "platform/ui.h"
#include "scenes/prefabs/ui_layout.h"
#include "traffic/traffic_damage_controller.h"
#include "traffic/traffic_hit_sensor.h"

namespace scenes {

TrafficDamageController& buildTrafficDamageHud(GameControllerScript& gc) {
  // On the HUD panel, so a stop's letterbox hides it with the rest of the HUD.
  engine::Transform& parent = gc.hudPanel ? gc.hudPanel->transform() : gc.transform();
  const UiLayout ui = UiLayout::build("ui/gameplay_traffic_damage.json", parent);
  // The bar starts hidden and the controller shows it on its first frame, so the controller sits
  // on an object of its own that is active from the start.
  engine::GameObject& owner = engine::GameObject::create("TrafficDamage", &parent);
  auto& damage = owner.addComponent<TrafficDamageController>();
  damage.healthBarHolder = ui.object("TrafficHealth");
  damage.damageImage = ui.object("DamageImage");
  damage.healthBar = ui.get<platform::Image>("TrafficHealth/Track/Fill");
  engine::Ref<GameControllerScript> flow(&gc);
  damage.onLevelFailed.addListener([flow] {
    if (GameControllerScript* g = flow.get()) g->LevelFailed();
  });
  // The sensor lives beside the level flow, so it keeps counting while the HUD is hidden.
  auto& sensor = gc.gameObject().addComponent<TrafficHitSensor>();
  sensor.damage = damage;
  return damage;
}

} // namespace scenes
