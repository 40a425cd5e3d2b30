#pragma once
// Triangle meshes of the gameplay world built from the road network: road surfaces with lane
// markings and pavements, the terrain (flat city, embankments under the hill road, a basin
// under the harbour water) and the water surface. Roads join at their bends and at nodes
// where two meet; junctions get a square of asphalt with pavement around its corners. Scene
// builders hand the parts to the renderer and the static collision mesh.

#include <array>
#include <cstdint>
#include <vector>

#include "content/road_network.h"

namespace content {

struct MeshPart {
  std::vector<std::array<float, 3>> positions;
  std::vector<std::array<float, 3>> normals;
  std::vector<std::uint32_t> indices; // triangles wound so cross(b - a, c - a) points up
  void addQuad(const std::array<float, 3>& a, const std::array<float, 3>& b, const std::array<float, 3>& c,
               const std::array<float, 3>& d); // a-b-c-d around the quad
  // A quad whose front (and normal) faces `outward`, for walls.
  void addQuadFacing(const std::array<float, 3>& a, const std::array<float, 3>& b, const std::array<float, 3>& c,
                     const std::array<float, 3>& d, const std::array<float, 3>& outward);
  size_t triangleCount() const { return indices.size() / 3; }
};

struct WorldMeshes {
  MeshPart roads;                // asphalt, collidable
  MeshPart markings;             // lane lines, a few centimetres above the asphalt
  MeshPart pavements;            // tops of the raised kerb-side walkways in the city
  MeshPart kerbs;                // the walkways' upright edges, facing out of them
  MeshPart terrain;              // collidable
  MeshPart water;                // the water surface (drivable by the boat), out to where the shore rises over it
  std::array<float, 4> bounds{}; // minX, minZ, maxX, maxZ of the terrain
};

struct WorldGeometryOptions {
  float terrainCell = 20.0f;    // metres between terrain vertices
  float margin = 300.0f;        // terrain beyond the outermost road
  float embankmentSlope = 0.4f; // height lost per metre away from a raised road
  float waterDepth = 4.0f;      // basin depth below the water surface
};

// The terrain height at a point (the same function the terrain mesh samples).
float terrainHeight(const RoadNetwork& net, float x, float z, const WorldGeometryOptions& o = {});
WorldMeshes buildWorldGeometry(const RoadNetwork& net, const WorldGeometryOptions& o = {});

} // namespace content
