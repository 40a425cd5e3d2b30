/*
 * Turns a road network into a World object with roads, terrain and water beneath it, and returns
 * references to all four. The geometry is built once and feeds both the colliders and the optional
 * visuals, so what is drawn matches what vehicles touch. The water gets a layer but no collider
 * here.
 */
#include "scenes/world_builder.h"

#include "content/world_geometry.h"
#include "platform/physics.h"
#include "scenes/world_visuals.h"

namespace scenes {

namespace {

std::shared_ptr<const engine::TriangleMesh> collisionMesh(std::initializer_list<const content::MeshPart*> parts) {
  auto mesh = std::make_shared<engine::TriangleMesh>();
  for (const content::MeshPart* part : parts) {
    // Each part's indices count from its own first vertex, so they are shifted by the vertices
    // already stored: after a part of 100, index 2 becomes 102. Read this before appending
    // positions.
    const auto base = static_cast<unsigned>(mesh->vertices.size());
    for (const auto& p : part->positions) mesh->vertices.emplace_back(p[0], p[1], p[2]);
    for (unsigned i : part->indices) mesh->indices.push_back(base + i);
  }
  return mesh;
}

} // namespace

WorldObjects buildWorld(const content::RoadNetwork& net, bool withVisuals, bool light) {
  const content::WorldMeshes meshes = content::buildWorldGeometry(net);
  WorldObjects w;
  auto& root = engine::GameObject::create("World");
  w.root = root;

  auto& roads = engine::GameObject::create("Roads", &root.transform());
  roads.setTag("Ground");
  roads.addComponent<engine::MeshCollider>(collisionMesh({&meshes.roads}));
  w.roads = roads;

  auto& terrain = engine::GameObject::create("Terrain", &root.transform());
  terrain.setTag("Ground");
  terrain.addComponent<engine::MeshCollider>(collisionMesh({&meshes.terrain}));
  w.terrain = terrain;

  auto& water = engine::GameObject::create("Water", &root.transform());
  water.setLayer(engine::LayerMask::nameToLayer("Water"));
  w.water = water;
  if (withVisuals) addWorldVisuals(meshes, root.transform(), light);
  return w;
}

} // namespace scenes
