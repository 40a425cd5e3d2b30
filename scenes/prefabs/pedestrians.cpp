#include "scenes/prefabs/pedestrians.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/animation.h"
#include "platform/paths.h"
#include "platform/physics.h"
#include "route/civilian_controller.h"
#include "scenes/prefabs/person_figure.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;

namespace {

// How far beyond the road's edge people walk: near the pavement's outer edge, clear of the
// bus shelters that stand on it.
constexpr float kWalkBeyondRoadEdge = 2.7f;
constexpr float kPavementHeight = 0.2f;
constexpr int kPedestrianLayer = 10;

// People pass through one another and through the bus's passengers; they meet vehicles only.
int definePedestrianLayer() {
  if (engine::LayerMask::layerToName(kPedestrianLayer) != "Pedestrian") {
    engine::LayerMask::define(kPedestrianLayer, "Pedestrian");
    engine::Physics::ignoreLayerCollision(kPedestrianLayer, kPedestrianLayer);
    const int passengers = engine::LayerMask::nameToLayer("Passenger");
    if (passengers >= 0) engine::Physics::ignoreLayerCollision(kPedestrianLayer, passengers);
  }
  return kPedestrianLayer;
}

// A stable number in [0, 1) for a pedestrian, so the town is the same in every run.
float hash01(int a, int b) {
  std::uint32_t h = 2166136261u;
  for (int v : {a, b}) {
    h ^= static_cast<std::uint32_t>(v) + 0x9e3779b9u + (h << 6) + (h >> 2);
    h *= 16777619u;
  }
  return static_cast<float>(h % 10000u) / 10000.0f;
}

void addPedestrianStates(platform::Animator& anim) {
  platform::AnimationPose walk, run, down;
  walk.euler = {3, 0, 0};
  run.euler = {10, 0, 0};
  run.offset = {0, 0.04f, 0};
  // Fallen flat on the back, just above the pavement.
  down.euler = {-90, 0, 0};
  down.offset = {0, 0.15f, -0.1f};
  anim.addState("Walk", walk, 0.3f);
  anim.addState("Run", run, 0.3f);
  anim.addState("Die", down, 0.4f);
  anim.addTransition({"Walk", "Run", "", "Run", true});
  anim.addTransition({"Run", "Walk", "", "Run", false});
  anim.addTransition({"", "Die", "Die"});
}

using RoadKey = std::pair<std::string, std::string>;
RoadKey roadKey(const std::string& a, const std::string& b) { return {std::min(a, b), std::max(a, b)}; }

// One side of a city block: the walking line along its pavement, between the block's corners.
struct PavementSide {
  Vec3 from, to;
  int routeUse; // how often the routes drive along the road beside it
  float distanceFromMiddle;
};

// The pavement sides round every city block (the squares inside four city roads), those beside
// the roads the routes use most first, then those nearest the middle of the city.
std::vector<PavementSide> pavementSides(const content::RoadNetwork& net,
                                        const std::vector<std::vector<std::string>>& routes) {
  std::map<RoadKey, int> use;
  for (const auto& route : routes)
    for (size_t i = 0; i + 1 < route.size(); ++i) ++use[roadKey(route[i], route[i + 1])];
  std::map<std::pair<int, int>, std::string> nodeAt; // by whole-metre position
  std::set<RoadKey> roads;
  std::set<float> xs, zs;
  float width = 0;
  auto key = [](float x, float z) {
    return std::make_pair(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(z)));
  };
  for (const content::Road& r : net.roads) {
    if (r.kind != content::RoadKind::City) continue;
    roads.insert(roadKey(r.from, r.to));
    width = std::max(width, r.width);
    for (const std::string* id : {&r.from, &r.to})
      if (const content::RoadNode* n = net.node(*id)) {
        nodeAt[key(n->position[0], n->position[2])] = n->id;
        xs.insert(std::round(n->position[0]));
        zs.insert(std::round(n->position[2]));
      }
  }
  // The use of the city road between two nodes, or -1 when there is none.
  auto roadUse = [&](float ax, float az, float bx, float bz) {
    auto a = nodeAt.find(key(ax, az)), b = nodeAt.find(key(bx, bz));
    if (a == nodeAt.end() || b == nodeAt.end() || !roads.count(roadKey(a->second, b->second))) return -1;
    auto u = use.find(roadKey(a->second, b->second));
    return u == use.end() ? 0 : u->second;
  };
  const std::vector<float> x(xs.begin(), xs.end()), z(zs.begin(), zs.end());
  const float inset = width / 2 + kWalkBeyondRoadEdge, y = kPavementHeight;
  std::vector<PavementSide> out;
  for (size_t i = 0; i + 1 < x.size(); ++i)
    for (size_t j = 0; j + 1 < z.size(); ++j) {
      const float x0 = x[i], x1 = x[i + 1], z0 = z[j], z1 = z[j + 1];
      if (x1 - x0 <= 2 * inset || z1 - z0 <= 2 * inset) continue;
      const float corners[4][2] = {{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}};
      int uses[4];
      for (int k = 0; k < 4; ++k)
        uses[k] = roadUse(corners[k][0], corners[k][1], corners[(k + 1) % 4][0], corners[(k + 1) % 4][1]);
      if (*std::min_element(std::begin(uses), std::end(uses)) < 0) continue; // not a closed block
      const Vec3 walk[4] = {{x0 + inset, y, z0 + inset},
                            {x0 + inset, y, z1 - inset},
                            {x1 - inset, y, z1 - inset},
                            {x1 - inset, y, z0 + inset}};
      for (int k = 0; k < 4; ++k) {
        const Vec3 a = walk[k], b = walk[(k + 1) % 4];
        out.push_back({a, b, uses[k], std::hypot((a.x + b.x) / 2, (a.z + b.z) / 2)});
      }
    }
  std::stable_sort(out.begin(), out.end(), [](const PavementSide& a, const PavementSide& b) {
    if (a.routeUse != b.routeUse) return a.routeUse > b.routeUse;
    return a.distanceFromMiddle < b.distanceFromMiddle;
  });
  return out;
}

} // namespace

CivilianController& buildPedestrian(engine::Transform* parent, const std::vector<Vec3>& loop, Vec3 at, float speed,
                                    int look) {
  GameObject& root = GameObject::create("Pedestrian", parent);
  auto& path = root.addComponent<platform::WaypointPath>();
  path.loop = true;
  for (size_t i = 0; i < loop.size(); ++i) {
    GameObject& w = GameObject::create("Corner_" + std::to_string(i + 1), &root.transform());
    w.transform().setPosition(loop[i]);
    path.waypoints.emplace_back(&w.transform());
  }
  GameObject& holder = GameObject::create("Walker", &root.transform());
  GameObject& person = GameObject::create("Person", &holder.transform());
  person.transform().setPosition(at);
  if (!loop.empty()) {
    const Vec3 ahead = loop.front() - at;
    person.transform().setEulerAngles({0, std::atan2(ahead.x, ahead.z) * engine::kRad2Deg, 0});
  }
  // Moved by its follower; the body is there for vehicles to run into. It is a light simulated
  // body, kept upright and at its height, so a bus shoves it aside instead of stopping dead
  // against it (and comes in at its own speed when it knocks it down).
  person.setLayer(definePedestrianLayer());
  auto& body = person.addComponent<engine::Rigidbody>();
  body.setMass(70.0f);
  body.setUseGravity(false);
  body.setDrag(4.0f);
  body.setConstraints(engine::kFreezeRotation | engine::kFreezePositionY);
  // Clear of the pavement, so it rests on nothing.
  person.addComponent<engine::BoxCollider>(Vec3(0.5f, 1.7f, 0.4f)).setCenter({0, 0.9f, 0});
  auto& follower = person.addComponent<platform::WaypointFollower>();
  follower.setPath(&path);
  follower.speed = speed;
  addPedestrianStates(addWalkingFigure(person, look).addComponent<platform::Animator>());
  return person.addComponent<CivilianController>();
}

int placePedestrians(const content::RoadNetwork& net, const std::vector<std::vector<std::string>>& routes, int count) {
  const std::vector<PavementSide> sides = pavementSides(net, routes);
  if (sides.empty() || count <= 0) return 0;
  GameObject& holder = GameObject::create("Pedestrians");
  for (int n = 0; n < count; ++n) {
    // Up and down one side of a block, somewhere along it and either way at first.
    const PavementSide& side = sides[static_cast<size_t>(n) % sides.size()];
    const bool forth = hash01(n, 1) < 0.5f;
    const std::vector<Vec3> loop =
        forth ? std::vector<Vec3>{side.to, side.from} : std::vector<Vec3>{side.from, side.to};
    const Vec3 at = side.from + (side.to - side.from) * (0.1f + 0.8f * hash01(n, 2));
    buildPedestrian(&holder.transform(), loop, at, 1.1f + 0.5f * hash01(n, 3), n * 5 + 1);
  }
  return count;
}

CitizenSelector& buildWaitingCitizens(Vec3 at, float yaw, int count) {
  GameObject& g = GameObject::create("WaitingCitizens");
  g.transform().setPosition(at);
  g.transform().setEulerAngles({0, yaw, 0});
  auto& selector = g.addComponent<CitizenSelector>();
  for (int i = 0; i < count; ++i) {
    GameObject& c = GameObject::create("Citizen_" + std::to_string(i + 1), &g.transform());
    c.transform().setLocalPosition({(static_cast<float>(i) - static_cast<float>(count - 1) / 2) * 1.2f, 0, 0});
    auto& anim = addWalkingFigure(c, i * 3 + 2).addComponent<platform::Animator>();
    platform::AnimationPose waiting;
    waiting.euler = {0, static_cast<float>(i * 15 - 15), 0};
    anim.addState("Idle", waiting, 0.4f);
    selector.citizens.emplace_back(&c);
  }
  return selector;
}

} // namespace scenes
