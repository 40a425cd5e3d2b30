#pragma once
// Reusable looks as data (content/presets/): materials (a colour and surface settings), models
// (primitive parts with a material each) and particle effects (emitter settings). Each file maps
// preset names to presets. A setting left out keeps the value of the preset's `base` (another
// preset of the same kind or, for materials, a built-in material), else the engine's default,
// so a preset lists only what it changes. The scenes turn presets into objects
// (scenes/prefabs/presets.h); this is the data alone.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/record_fields.h"

namespace content {

struct MaterialPreset {
  std::optional<std::string> base;
  std::optional<Rgba> color;
  std::optional<bool> transparent;
  std::optional<float> stripes;
  std::optional<float> emission;
  std::optional<float> smoothness;
  std::optional<std::array<float, 2>> textureOffset;
  std::optional<std::array<float, 2>> textureScale;
  std::optional<std::string> shader;
};

// The primitive shapes a model is made of, unit sized before scaling (as the renderer's).
enum class PartShape { Box, Cylinder, Sphere, Capsule, Plane, Wedge, Arrow, Quad };
// Their names in preset files ("box", "cylinder", ...), in enum order.
const std::vector<std::string>& partShapeNames();

struct ModelPart {
  std::string name; // what the part is, for the reader of the file
  PartShape shape = PartShape::Box;
  std::array<float, 3> position{0, 0, 0};
  std::array<float, 3> rotation{0, 0, 0}; // Euler degrees, as transforms take them
  std::array<float, 3> scale{1, 1, 1};
  std::string material;  // one of the model's materials; empty for the first
  int materialIndex = 0; // its place in the model's materials
};

struct ModelPreset {
  std::vector<std::string> materials; // the renderer's material slots, in order
  std::vector<ModelPart> parts;
};

struct ParticlePreset {
  std::optional<std::string> base;
  std::optional<float> duration;
  std::optional<bool> loop;
  std::optional<bool> playOnAwake;
  std::optional<float> emissionRate;
  std::optional<float> startLifetime;
  std::optional<float> startSpeed;
  std::optional<float> spreadAngle;
  std::optional<float> startSize;
  std::optional<float> endSize;
  std::optional<Rgba> startColor;
  std::optional<Rgba> endColor;
  std::optional<std::array<float, 3>> gravity;
  std::optional<int> maxParticles;
};

struct PresetLibrary {
  // The files read, for messages.
  std::string materialsFile, modelsFile, particlesFile;
  std::map<std::string, MaterialPreset> materials;
  std::map<std::string, ModelPreset> models;
  std::map<std::string, ParticlePreset> particles;
};

// Reads materials.json, models.json and particles.json of the folder; ContentError names the
// file and the JSON path of the fault ("models.json: Bus.parts[3].material: ...").
PresetLibrary loadPresets(const std::string& folder);

} // namespace content
