#pragma once
// What the world looks like: the world's triangle meshes drawn as they are built (the roads and
// terrain the vehicles drive on, lane markings, pavements with their kerbs, the harbour water).

#include "content/world_geometry.h"
#include "platform/engine.h"

namespace scenes {

// Adds the world's mesh renderers under `parent`; `light` leaves out the lane markings.
void addWorldVisuals(const content::WorldMeshes& meshes, engine::Transform& parent, bool light);

} // namespace scenes
