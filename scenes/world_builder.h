#pragma once
// Builds the gameplay world from the road network: collidable roads and terrain, the water
// surface, and (with visuals) the same triangle meshes drawn, with road markings and pavements.

#include "content/road_network.h"
#include "platform/engine.h"

namespace scenes {

struct WorldObjects {
  engine::Ref<engine::GameObject> root;
  engine::Ref<engine::GameObject> roads;
  engine::Ref<engine::GameObject> terrain;
  engine::Ref<engine::GameObject> water;
};

// Creates "World" with its children in the scene being built.
WorldObjects buildWorld(const content::RoadNetwork& net, bool withVisuals = true, bool light = false);

} // namespace scenes
