#pragma once
// How far the world reaches, and how much of it a content file may describe. Every coordinate
// of the road network and the level list lies inside these bounds, so the meshes, the terrain
// grid and the physics ray tests built from them stay finite in size and precise in float.

#include <array>
#include <cstddef>

namespace content {

class Field;

struct WorldBounds {
  static constexpr double kHalfExtent = 5000.0; // metres from the origin along x and z
  static constexpr double kMinHeight = -500.0;
  static constexpr double kMaxHeight = 2000.0;

  static constexpr std::size_t kMaxNodes = 10000;
  static constexpr std::size_t kMaxRoads = 10000;
  static constexpr std::size_t kMaxAreas = 1000;
  static constexpr std::size_t kMaxPointsPerRoad = 1000;
  static constexpr std::size_t kMaxRoadPoints = 100000; // over the whole network
  static constexpr std::size_t kMaxLevels = 1000;
  static constexpr std::size_t kMaxPerLevel = 1000; // checkpoints, bus stops, route nodes
};

// A point of the world: an array of three numbers, x and z within the half extent, y within
// the heights; a bad element fails naming itself ("nodes[3].position[0]").
std::array<float, 3> readWorldPoint(const Field& f);
// An array of at most `max` elements; fails naming the array with its size otherwise.
std::size_t boundedCount(const Field& f, std::size_t max);

} // namespace content
