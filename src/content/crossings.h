#pragma once
// The railway level crossings and drawbridges placed on the career roads
// (content/world/crossings.json, "crossings"). Each sits where its track or canal crosses a road
// and runs only in the levels it lists. Loading fails with the file, the record and the field of
// anything wrong.

#include <array>
#include <string>
#include <vector>

namespace content {

enum class CrossingKind { Railway, Drawbridge };

// Seconds of one closing of a crossing: the lamps flash alone, the barriers come down, the
// train or ship passes (for a bridge: the deck lifts, the ship sails through, the deck comes
// down), the barriers go up.
struct CrossingTimings {
  float warnSeconds = 3.0f;
  float lowerSeconds = 4.0f;
  float passSeconds = 10.0f;
  float raiseSeconds = 3.0f;
  float total() const { return warnSeconds + lowerSeconds + passSeconds + raiseSeconds; }
};

struct CrossingRecord {
  std::string id;
  CrossingKind kind = CrossingKind::Railway;
  std::array<float, 3> position{0, 0, 0}; // where the track or canal crosses the road's centre line
  float roadYaw = 0;                      // degrees: the road's direction at the crossing
  std::vector<int> levels;                // the levels it runs in (at least one)
  float approach = 60;                    // metres before the crossing where a vehicle sets it going
  float stopLine = 9;                     // metres from the centre to each stop line
  float roadHalfWidth = 5;                // metres either side of the road's centre line
  float reach = 100;                      // metres the track or canal runs out each side of the road
  float repeatSeconds = 45;               // a vehicle still near closes it again this long after the last start
  CrossingTimings timings;
};

std::vector<CrossingRecord> loadCrossings(const std::string& path);
// The same from JSON text already read (named `file` in errors).
std::vector<CrossingRecord> parseCrossings(const std::string& text, const std::string& file);

} // namespace content
