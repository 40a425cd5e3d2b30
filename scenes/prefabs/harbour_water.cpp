/*
 * Turns each area of kind "water" in the road network into a deep box trigger on the Water layer,
 * turned by the area's yaw. Each trigger carries a waterCollision that is also registered in the
 * level manager's list, and has four pulsing beacons as children at its corners. Areas of other
 * kinds are skipped.
 */
#include "scenes/prefabs/harbour_water.h"

#include "driving/lens_flare_pulse.h"
#include "driving/water_collision.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace scenes {

namespace {

constexpr float kAboveWater = 0.4f; // the trigger's top above the surface: a wheel in the water counts
constexpr float kDepth = 12.0f;     // metres below the surface the trigger reaches
constexpr float kBeaconHeight = 1.6f;

void addBeacon(engine::Transform& parent, engine::Vec3 local) {
  engine::GameObject& g = engine::GameObject::create("HarbourBeacon", &parent);
  g.transform().setLocalPosition(local);
  auto& flare = g.addComponent<platform::LensFlare>();
  flare.color = {1.0f, 0.62f, 0.12f, 1};
  flare.size = 0.35f;
  flare.brightness = 0.0f;
  auto& pulse = g.addComponent<LensFlarePulse>();
  pulse.flare = flare;
  pulse.MaxBrightness = 1.4f;
  pulse.Speed = 0.8f;
}

} // namespace

void placeHarbourWater(const content::RoadNetwork& net, LevelManager& manager) {
  engine::GameObject& root = engine::GameObject::create("HarbourWater");
  for (const content::Area& a : net.areas) {
    if (a.kind != "water") continue;
    engine::GameObject& g = engine::GameObject::create("Water_" + a.id, &root.transform());
    g.setLayer(engine::LayerMask::nameToLayer("Water"));
    const float top = net.waterLevel + kAboveWater;
    // The box is placed by its centre: with the water at 0 the top is 0.4, the centre -5.6 and the
    // bottom -11.6.
    const float centreY = top - kDepth / 2;
    g.transform().setPosition({a.center[0], centreY, a.center[2]});
    g.transform().setEulerAngles({0, a.yaw, 0});
    g.addComponent<engine::BoxCollider>(engine::Vec3(a.size[0], kDepth, a.size[1])).setTrigger(true);
    manager.waterCollisions.emplace_back(&g.addComponent<waterCollision>());
    // Corners are in the trigger's local space, so they turn with its yaw. Taking centreY off the
    // height undoes the parent's offset: 1.6 + 5.6 = 7.2 local is 1.6 above water at 0.
    const float hx = a.size[0] / 2, hz = a.size[1] / 2;
    for (const float sx : {-1.0f, 1.0f})
      for (const float sz : {-1.0f, 1.0f})
        addBeacon(g.transform(), {sx * hx, net.waterLevel + kBeaconHeight - centreY, sz * hz});
  }
}

} // namespace scenes
