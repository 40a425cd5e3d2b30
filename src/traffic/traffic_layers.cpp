/*
 * Registers the three traffic layer names with the engine and turns off contacts within the AI-car
 * layer; other layer pairs keep their setting.
 */
#include "traffic/traffic_layers.h"

#include "platform/engine.h"
#include "platform/physics.h"

namespace traffic {

void defineTrafficLayers() {
  engine::LayerMask::define(kPlayerVehicleLayer, "Velora");
  engine::LayerMask::define(kTrafficCarLayer, "TrafficAI");
  engine::LayerMask::define(kNextPathLayer, "NextPath");
  engine::Physics::ignoreLayerCollision(kTrafficCarLayer, kTrafficCarLayer);
}

} // namespace traffic
