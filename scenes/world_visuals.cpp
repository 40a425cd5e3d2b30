#include "scenes/world_visuals.h"

#include "platform/rendering.h"

namespace scenes {

namespace {

platform::MeshSurface surfaceOf(const content::MeshPart& part, int materialIndex) {
  platform::MeshSurface s;
  s.positions.reserve(part.positions.size());
  for (const auto& p : part.positions) s.positions.emplace_back(p[0], p[1], p[2]);
  s.normals.reserve(part.normals.size());
  for (const auto& n : part.normals) s.normals.emplace_back(n[0], n[1], n[2]);
  s.indices = part.indices;
  s.materialIndex = materialIndex;
  return s;
}

// One object drawing the given parts, the n-th with the n-th material. The world is flat
// enough that its own shadows would only cost time.
void addSurfaces(engine::Transform& parent, const char* name, std::initializer_list<const content::MeshPart*> parts,
                 std::vector<platform::MaterialRef> materials) {
  auto mesh = std::make_shared<platform::Mesh>(name);
  int index = 0;
  for (const content::MeshPart* part : parts)
    if (part->triangleCount() > 0) mesh->addSurface(surfaceOf(*part, index++));
  if (mesh->surfaces().empty()) return;
  engine::GameObject& g = engine::GameObject::create(name, &parent);
  auto& r = g.addComponent<platform::MeshRenderer>();
  r.setMesh(std::move(mesh));
  r.setMaterials(std::move(materials));
  r.castShadows = false;
}

} // namespace

void addWorldVisuals(const content::WorldMeshes& meshes, engine::Transform& parent, bool light) {
  // Each layer lies a few centimetres over the one below; the depth offsets keep them in order
  // far away too, where the depth buffer cannot tell centimetres apart.
  auto asphalt = platform::Materials::create("RoadAsphalt", platform::Materials::find("Asphalt")->color);
  asphalt->smoothness = 0.1f;
  asphalt->depthOffset = 2;
  auto marking = platform::Materials::create("LaneMarking", {0.95f, 0.95f, 0.92f, 1});
  marking->emission = 0.1f;
  marking->depthOffset = 4;
  auto pavement = platform::Materials::create("PavementStone", {0.7f, 0.68f, 0.64f, 1});
  auto kerb = platform::Materials::create("KerbStone", {0.58f, 0.57f, 0.55f, 1});
  auto water = platform::Materials::create("HarbourWater", {0.16f, 0.42f, 0.62f, 0.82f}, true);
  water->smoothness = 0.9f;

  addSurfaces(parent, "TerrainSurface", {&meshes.terrain}, {platform::Materials::find("Grass")});
  addSurfaces(parent, "RoadSurface", {&meshes.roads}, {asphalt});
  if (!light) addSurfaces(parent, "RoadMarkings", {&meshes.markings}, {marking});
  addSurfaces(parent, "Pavements", {&meshes.pavements, &meshes.kerbs}, {pavement, kerb});
  addSurfaces(parent, "WaterSurface", {&meshes.water}, {water});
}

} // namespace scenes
