#include "content/traffic_lanes.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/json_reader.h"

namespace content {

namespace {

using P3 = std::array<float, 3>;

constexpr float kSpacing = 20.0f;       // most metres between waypoints along a lane
constexpr float kDeadEndGap = 2.0f;     // a lane stops this short of a road's open end
constexpr float kStopGap = 2.0f;        // stop line, metres before the junction's box
constexpr float kHeadBeyondKerb = 0.8f; // the signal pole stands on the pavement
constexpr float kHeadBeforeLine = 0.5f;
constexpr int kTurnSpeed = 20;            // km/h through a corner
constexpr size_t kMaxStretches = 9;       // lanes joined into one route
constexpr float kStraightDegrees = 30.0f; // less than this between lanes counts as straight on
constexpr float kUTurnDegrees = 150.0f;
constexpr float kRoundAboveDegrees = 30.0f; // bends of a road sharper than this are rounded
constexpr float kBendRadius = 6.0f;

P3 add(const P3& a, const P3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
P3 sub(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
P3 scale(const P3& a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }
float lengthXZ(const P3& a) { return std::hypot(a[0], a[2]); }
P3 flatDir(const P3& a) {
  const float l = std::max(lengthXZ(a), 1e-6f);
  return {a[0] / l, 0.0f, a[2] / l};
}
// +X right, +Z forward: the right of a heading (x, z) is (z, -x).
P3 rightOf(const P3& d) { return {d[2], 0.0f, -d[0]}; }
float dotXZ(const P3& a, const P3& b) { return a[0] * b[0] + a[2] * b[2]; }
float crossXZ(const P3& a, const P3& b) { return a[0] * b[2] - a[2] * b[0]; }
P3 lerp(const P3& a, const P3& b, float t) { return add(a, scale(sub(b, a), t)); }

// Degrees from heading a to heading b, positive turning right.
float turnDegrees(const P3& a, const P3& b) { return std::atan2(-crossXZ(a, b), dotXZ(a, b)) * 180.0f / 3.14159265f; }

// A polyline cut short by the given lengths at either end.
std::vector<P3> trimmed(const std::vector<P3>& pts, float startCut, float endCut) {
  float total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += lengthXZ(sub(pts[i], pts[i - 1]));
  const float from = std::min(startCut, total * 0.45f), to = std::max(total - endCut, total * 0.55f);
  std::vector<P3> out;
  float at = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    const float piece = lengthXZ(sub(pts[i], pts[i - 1]));
    const float a = at, b = at + piece;
    if (out.empty() && from <= b) out.push_back(lerp(pts[i - 1], pts[i], (from - a) / piece));
    if (!out.empty() && b < to && b > from) out.push_back(pts[i]);
    if (to <= b) {
      out.push_back(lerp(pts[i - 1], pts[i], (to - a) / piece));
      break;
    }
    at = b;
  }
  return out;
}

// A polyline moved sideways to the right of its direction, mitred at bends.
std::vector<P3> offsetRight(const std::vector<P3>& pts, float offset) {
  std::vector<P3> out;
  for (size_t i = 0; i < pts.size(); ++i) {
    const P3 in = flatDir(sub(pts[i], pts[i == 0 ? 0 : i - 1]));
    const P3 on = flatDir(sub(pts[std::min(i + 1, pts.size() - 1)], pts[i]));
    const P3 rIn = i == 0 ? rightOf(on) : rightOf(in);
    const P3 rOn = i + 1 == pts.size() ? rightOf(in) : rightOf(on);
    P3 m = flatDir(add(rIn, rOn));
    const float c = std::max(dotXZ(m, rOn), 0.5f);
    out.push_back(add(pts[i], scale(m, offset / c)));
  }
  return out;
}

// Sharp bends of a lane rounded over a few points, so cars steer through them.
std::vector<P3> rounded(const std::vector<P3>& pts) {
  std::vector<P3> out{pts.front()};
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    const P3 in = sub(pts[i], pts[i - 1]), on = sub(pts[i + 1], pts[i]);
    if (std::abs(turnDegrees(flatDir(in), flatDir(on))) < kRoundAboveDegrees) {
      out.push_back(pts[i]);
      continue;
    }
    const float r = std::min({kBendRadius, 0.4f * lengthXZ(in), 0.4f * lengthXZ(on)});
    const P3 p0 = sub(pts[i], scale(flatDir(in), r)), p2 = add(pts[i], scale(flatDir(on), r));
    out.push_back(p0);
    for (float s : {0.25f, 0.5f, 0.75f}) {
      const float u = 1 - s;
      out.push_back(add(add(scale(p0, u * u), scale(pts[i], 2 * u * s)), scale(p2, s * s)));
    }
    out.push_back(p2);
  }
  out.push_back(pts.back());
  return out;
}

// Extra points so no stretch is longer than kSpacing.
std::vector<P3> resampled(const std::vector<P3>& pts) {
  std::vector<P3> out{pts.front()};
  for (size_t i = 1; i < pts.size(); ++i) {
    const int pieces = std::max(1, static_cast<int>(std::ceil(lengthXZ(sub(pts[i], pts[i - 1])) / kSpacing)));
    for (int k = 1; k <= pieces; ++k) out.push_back(lerp(pts[i - 1], pts[i], static_cast<float>(k) / pieces));
  }
  return out;
}

struct End {
  size_t road;
  bool starts; // the road leaves the node here
};

struct Node {
  std::vector<End> ends;
  float boxHalf = 0; // half the side of the junction's square (0 without a junction)
  bool signalised = false;
};

// One lane of one road in one direction.
struct Lane {
  size_t road;
  bool forward;
  int lane; // 0 next to the centre line
  size_t fromNode, toNode;
  std::vector<P3> points;
  P3 startDir, endDir;
  int speed;
};

class Builder {
public:
  explicit Builder(const RoadNetwork& net) : net_(net) {}

  TrafficLanes build() {
    indexNodes();
    makeLanes();
    TrafficLanes out;
    makePaths(out);
    makeJunctions(out);
    return out;
  }

private:
  const RoadNetwork& net_;
  std::vector<Node> nodes_;
  std::vector<Lane> lanes_;
  std::vector<std::vector<size_t>> lanesFrom_; // per node, lanes that leave it

  static bool drivable(const Road& r) { return r.kind != RoadKind::Water; }

  size_t nodeIndex(const Road& r, const std::string& id, const char* field) const {
    for (size_t i = 0; i < net_.nodes.size(); ++i)
      if (net_.nodes[i].id == id) return i;
    throw ContentError("road network: road \"" + r.id + "\"." + field + ": names no node (\"" + id + "\")");
  }

  static P3 leaving(const Road& r, bool atStart) {
    const size_t n = r.points.size();
    return flatDir(atStart ? sub(r.points[1], r.points[0]) : sub(r.points[n - 2], r.points[n - 1]));
  }

  void indexNodes() {
    nodes_.assign(net_.nodes.size(), {});
    for (size_t i = 0; i < net_.roads.size(); ++i) {
      const Road& r = net_.roads[i];
      if (!drivable(r)) continue;
      if (r.points.size() < 2)
        throw ContentError("road network: road \"" + r.id + "\".points: needs at least two points");
      if (lengthXZ(sub(r.points.back(), r.points.front())) < 1e-3f && r.points.size() == 2)
        throw ContentError("road network: road \"" + r.id + "\".points: has no length");
      nodes_[nodeIndex(r, r.from, "from")].ends.push_back({i, true});
      nodes_[nodeIndex(r, r.to, "to")].ends.push_back({i, false});
    }
    for (Node& n : nodes_) {
      int city = 0;
      for (const End& e : n.ends) {
        const Road& r = net_.roads[e.road];
        if (n.ends.size() >= 2) n.boxHalf = std::max(n.boxHalf, r.width / 2);
        city += r.kind == RoadKind::City;
      }
      // The city's three- and four-way crossings get signals; elsewhere roads just run on.
      n.signalised = n.ends.size() >= 3 && city >= 2;
    }
  }

  // How far from the node a road's lanes stop: at the side of the junction's square (roads
  // may come in at an angle), or short of an open end.
  float cutAt(size_t node, const Road& r, bool atStart) const {
    const Node& n = nodes_[node];
    if (n.ends.size() < 2) return kDeadEndGap;
    const P3 d = leaving(r, atStart);
    const float side = std::max(std::abs(d[0]), std::abs(d[2]));
    return n.boxHalf / std::max(side, 0.5f);
  }

  void makeLanes() {
    lanesFrom_.assign(net_.nodes.size(), {});
    for (size_t i = 0; i < net_.roads.size(); ++i) {
      const Road& r = net_.roads[i];
      if (!drivable(r)) continue;
      const size_t a = nodeIndex(r, r.from, "from"), b = nodeIndex(r, r.to, "to");
      const int perDirection = std::max(1, r.lanes / 2);
      const float laneWidth = r.width / 2 / static_cast<float>(perDirection);
      for (bool forward : {true, false}) {
        if (!forward && r.oneWay) continue; // nobody drives a one-way road against its direction
        std::vector<P3> centre = r.points;
        if (!forward) std::reverse(centre.begin(), centre.end());
        const size_t from = forward ? a : b, to = forward ? b : a;
        centre = trimmed(centre, cutAt(from, r, forward), cutAt(to, r, !forward));
        for (int k = 0; k < perDirection; ++k) {
          Lane lane{i, forward, k, from, to, {}, {}, {}, r.speedLimit};
          lane.points = resampled(rounded(offsetRight(centre, (static_cast<float>(k) + 0.5f) * laneWidth)));
          lane.startDir = flatDir(sub(lane.points[1], lane.points[0]));
          lane.endDir = flatDir(sub(lane.points.back(), lane.points[lane.points.size() - 2]));
          lanesFrom_[from].push_back(lanes_.size());
          lanes_.push_back(std::move(lane));
        }
      }
    }
  }

  // Where a car may go on from a lane: straight on or right at a signalised junction (no
  // left turn across oncoming traffic that has the same green), any way but back elsewhere.
  std::vector<size_t> successors(size_t li) const {
    const Lane& in = lanes_[li];
    std::vector<std::pair<float, size_t>> ranked;
    for (size_t lo : lanesFrom_[in.toNode]) {
      const Lane& out = lanes_[lo];
      if (out.road == in.road) continue;
      const int wanted = std::min(in.lane, std::max(1, net_.roads[out.road].lanes / 2) - 1);
      if (out.lane != wanted) continue;
      const float turn = turnDegrees(in.endDir, out.startDir);
      if (std::abs(turn) > kUTurnDegrees) continue;
      if (nodes_[in.toNode].signalised && turn < -kStraightDegrees) continue;
      ranked.push_back({std::abs(turn), lo});
    }
    std::sort(ranked.begin(), ranked.end());
    std::vector<size_t> out;
    for (const auto& r : ranked) out.push_back(r.second);
    return out;
  }

  std::vector<size_t> predecessors(size_t li) const {
    std::vector<size_t> out;
    for (size_t other = 0; other < lanes_.size(); ++other)
      if (lanes_[other].toNode == lanes_[li].fromNode) {
        const auto next = successors(other);
        if (std::find(next.begin(), next.end(), li) != next.end()) out.push_back(other);
      }
    return out;
  }

  // The corner from the end of one lane to the start of the next, rounded on the crossing of
  // their two lines; nothing between them when they run straight on.
  static std::vector<P3> corner(const Lane& in, const Lane& out) {
    const P3 p0 = in.points.back(), p2 = out.points.front();
    const float denom = crossXZ(in.endDir, out.startDir);
    if (std::abs(turnDegrees(in.endDir, out.startDir)) < kStraightDegrees || std::abs(denom) < 1e-3f) return {};
    const P3 gap = sub(p2, p0);
    const float t = crossXZ(gap, out.startDir) / denom;
    P3 c = add(p0, scale(in.endDir, t));
    c[1] = (p0[1] + p2[1]) / 2;
    std::vector<P3> pts;
    for (float s : {0.25f, 0.5f, 0.75f}) {
      const float u = 1 - s;
      pts.push_back(add(add(scale(p0, u * u), scale(c, 2 * u * s)), scale(p2, s * s)));
    }
    return pts;
  }

  void makePaths(TrafficLanes& out) {
    std::vector<bool> covered(lanes_.size(), false);
    unsigned turnPick = 0; // alternates the choice between open ways, so routes spread out
    for (size_t first = 0; first < lanes_.size(); ++first) {
      if (covered[first]) continue;
      std::vector<size_t> chain{first};
      covered[first] = true;
      while (chain.size() < kMaxStretches) {
        std::vector<size_t> fresh, used;
        for (size_t s : successors(chain.back())) {
          if (std::find(chain.begin(), chain.end(), s) != chain.end()) continue;
          (covered[s] ? used : fresh).push_back(s);
        }
        const auto& pool = fresh.empty() ? used : fresh;
        if (pool.empty()) break;
        const size_t next = pool[turnPick++ % pool.size()];
        covered[next] = true;
        chain.push_back(next);
      }
      // Lanes not yet driven that lead into the route's first lane start it earlier.
      while (chain.size() < kMaxStretches) {
        std::vector<size_t> fresh;
        for (size_t p : predecessors(chain.front()))
          if (!covered[p]) fresh.push_back(p);
        if (fresh.empty()) break;
        const size_t before = fresh[turnPick++ % fresh.size()];
        covered[before] = true;
        chain.insert(chain.begin(), before);
      }
      out.paths.push_back(pathOf(chain, out.paths.size()));
    }
  }

  TrafficPath pathOf(const std::vector<size_t>& chain, size_t number) const {
    TrafficPath path;
    path.id = "lane-path-" + std::to_string(number);
    for (size_t k = 0; k < chain.size(); ++k) {
      const Lane& lane = lanes_[chain[k]];
      if (k > 0) {
        const Lane& before = lanes_[chain[k - 1]];
        const std::vector<P3> bend = corner(before, lane);
        const int through =
            bend.empty() ? std::min(before.speed, lane.speed) : std::min({kTurnSpeed, before.speed, lane.speed});
        path.speedLimits.back() = through;
        for (const P3& p : bend) {
          path.points.push_back(p);
          path.speedLimits.push_back(through);
        }
      }
      for (const P3& p : lane.points) {
        path.points.push_back(p);
        path.speedLimits.push_back(lane.speed);
      }
      path.roads.push_back(net_.roads[lane.road].id);
    }
    return path;
  }

  // A road's centre-line point the given distance out from one of its ends.
  static P3 alongFrom(const Road& r, bool atStart, float distance) {
    std::vector<P3> pts = r.points;
    if (!atStart) std::reverse(pts.begin(), pts.end());
    for (size_t i = 1; i < pts.size(); ++i) {
      const float piece = lengthXZ(sub(pts[i], pts[i - 1]));
      if (distance <= piece) return lerp(pts[i - 1], pts[i], distance / piece);
      distance -= piece;
    }
    return pts.back();
  }

  void makeJunctions(TrafficLanes& out) const {
    for (size_t n = 0; n < nodes_.size(); ++n) {
      const Node& node = nodes_[n];
      if (!node.signalised) continue;
      SignalJunction j;
      j.nodeId = net_.nodes[n].id;
      j.center = net_.nodes[n].position;
      P3 firstAxis{};
      for (const End& e : node.ends) {
        const Road& r = net_.roads[e.road];
        // A one-way road leaving the node brings no traffic into it: no line, no head.
        if (r.oneWay && e.starts) continue;
        const P3 outward = leaving(r, e.starts);
        const P3 approach = scale(outward, -1.0f);
        const P3 right = rightOf(approach);
        const P3 onLine = alongFrom(r, e.starts, cutAt(n, r, e.starts) + kStopGap);
        SignalApproach a;
        a.width = r.width / 2;
        a.stopLine = add(onLine, scale(right, a.width / 2));
        a.yawDegrees = std::atan2(approach[0], approach[2]) * 180.0f / 3.14159265f;
        a.signalHead = add(add(onLine, scale(right, r.width / 2 + kHeadBeyondKerb)), scale(approach, -kHeadBeforeLine));
        if (j.approaches.empty()) firstAxis = approach;
        // The road that runs with the first approach shares its colour; the crossing one has the other.
        a.group = std::abs(dotXZ(approach, firstAxis)) >= 0.7071f ? 0 : 1;
        j.approaches.push_back(a);
      }
      out.junctions.push_back(std::move(j));
    }
  }
};

} // namespace

TrafficLanes buildTrafficLanes(const RoadNetwork& network) { return Builder(network).build(); }

std::vector<int> dealingOrder(const TrafficLanes& lanes, const RoadNetwork& network,
                              const std::vector<std::string>& routeNodes, int routeRepeats) {
  constexpr size_t kRoutePaths = 4; // paths that get the route's extra cars
  std::vector<std::string> routeRoads;
  std::vector<P3> routePoints;
  for (size_t i = 0; i < routeNodes.size(); ++i) {
    if (const RoadNode* n = network.node(routeNodes[i])) routePoints.push_back(n->position);
    if (i == 0) continue;
    for (const Road& r : network.roads)
      if ((r.from == routeNodes[i - 1] && r.to == routeNodes[i]) ||
          (r.to == routeNodes[i - 1] && r.from == routeNodes[i]))
        routeRoads.push_back(r.id);
  }
  struct Rank {
    int path;
    int shared;     // route roads it drives
    float distance; // from its nearest point to the route's nearest node
  };
  std::vector<Rank> ranks;
  for (size_t i = 0; i < lanes.paths.size(); ++i) {
    const TrafficPath& p = lanes.paths[i];
    Rank r{static_cast<int>(i), 0, routePoints.empty() ? 0.0f : 1e30f};
    for (const std::string& road : p.roads) r.shared += std::count(routeRoads.begin(), routeRoads.end(), road) > 0;
    for (const P3& q : p.points)
      for (const P3& n : routePoints) r.distance = std::min(r.distance, lengthXZ(sub(q, n)));
    ranks.push_back(r);
  }
  std::stable_sort(ranks.begin(), ranks.end(), [](const Rank& a, const Rank& b) {
    return a.shared != b.shared ? a.shared > b.shared : a.distance < b.distance;
  });
  std::vector<int> order;
  size_t onRoute = 0;
  while (onRoute < ranks.size() && onRoute < kRoutePaths && ranks[onRoute].shared > 0) ++onRoute;
  // Dealt in turn, so the route's paths alternate rather than bunch up.
  for (int k = 0; k < std::max(routeRepeats, 1); ++k)
    for (size_t i = 0; i < onRoute; ++i) order.push_back(ranks[i].path);
  for (size_t i = onRoute; i < ranks.size(); ++i) order.push_back(ranks[i].path);
  return order;
}

} // namespace content
