#pragma once
// The presets of content/presets/ made into engine objects: shared materials, model meshes
// placed as mesh renderers, particle systems with an effect's settings. The presets are read
// on first use; an unknown name or a broken reference throws content::ContentError naming the
// preset file and the name.

#include <string>
#include <vector>

#include "content/presets.h"
#include "platform/engine.h"
#include "platform/rendering.h"

namespace prefabs {

// The presets in use: content/presets/, read on first use.
const content::PresetLibrary& presets();
// Uses these presets from now on (tests bring their own) and forgets what was made from the
// previous ones.
void usePresets(content::PresetLibrary library);

// The shared material of a material preset, else the built-in material of that name. One
// material per name: every caller gets the same one (clone() it to change it alone).
platform::MaterialRef material(const std::string& name);

// A model's mesh (one per model, shared) and its materials in slot order.
platform::MeshRef modelMesh(const std::string& name);
std::vector<platform::MaterialRef> modelMaterials(const std::string& name);

// A new object drawing the model, at a position and yaw in the space of `parent` (the world
// without one); it is named after the model unless `objectName` says otherwise.
engine::GameObject& placeModel(const std::string& name, engine::Transform* parent, engine::Vec3 position,
                               float yawDegrees = 0, const std::string& objectName = {});

// A particle system on the object with the effect's settings, or those settings applied to a
// system already there.
platform::ParticleSystem& addParticles(engine::GameObject& object, const std::string& name);
void applyParticles(platform::ParticleSystem& system, const std::string& name);

} // namespace prefabs
