#include "scenes/prefabs/signalised_junction.h"

#include <cmath>
#include <memory>

#include "platform/physics.h"
#include "platform/rendering.h"
#include "scenes/prefabs/signal_head.h"
#include "traffic/red_light_status.h"
#include "traffic/traffic_light_network.h"
#include "traffic/traffic_light_system.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

constexpr float kLineDepth = 1.0f;   // along the lane: thin, so a car is held with its nose at the line
constexpr float kLineHeight = 3.0f;  // tall enough for any car body
constexpr float kPaintDepth = 0.45f; // the painted bar's width along the lane
constexpr float kPaintLift = 0.03f;  // above the asphalt, with the markings
constexpr float kArmReachMax = 4.5f; // over the nearer lanes at most

Vec3 vec(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

const platform::MaterialRef& paintMaterial() {
  static const platform::MaterialRef paint = [] {
    auto m = platform::Materials::create("StopLinePaint", {0.95f, 0.95f, 0.92f, 1});
    m->emission = 0.1f;
    m->depthOffset = 4;
    return m;
  }();
  return paint;
}

// How far the arm reaches along the head's local X to stand over the middle of its lanes.
float armReachTowards(const content::SignalApproach& a) {
  const engine::Quat yaw = engine::quatFromEuler({0, a.yawDegrees, 0});
  const float across = glm::dot(vec(a.stopLine) - vec(a.signalHead), yaw * engine::vec3::right);
  return std::fmax(-kArmReachMax, std::fmin(kArmReachMax, across));
}

engine::Ref<GameObject> paintedLine(engine::Transform& parent, const content::SignalApproach& a, int index) {
  GameObject& g = GameObject::create("StopLineMarking" + std::to_string(index), &parent);
  g.transform().setLocalPosition(vec(a.stopLine) + Vec3{0, kPaintLift, 0});
  g.transform().setLocalEulerAngles({0, a.yawDegrees, 0});
  auto mesh = std::make_shared<platform::Mesh>("StopLineMarking");
  mesh->add(PrimitiveShape::Plane, {0, 0, 0}, {a.width, 1, kPaintDepth}, 0);
  auto& r = g.addComponent<platform::MeshRenderer>(mesh, paintMaterial());
  r.castShadows = false;
  return engine::Ref<GameObject>(g);
}

RedLightStatus& stopLine(engine::Transform& parent, const content::SignalApproach& a, int index) {
  GameObject& g = GameObject::create("StopLine" + std::to_string(index), &parent);
  g.setLayer(RedLightStatus::defineLayer());
  g.transform().setLocalPosition(vec(a.stopLine));
  g.transform().setLocalEulerAngles({0, a.yawDegrees, 0});
  // The box starts at the line and reaches a little past it, so a car is held at the paint.
  auto& box = g.addComponent<engine::BoxCollider>(Vec3{a.width, kLineHeight, kLineDepth});
  box.setCenter({0, kLineHeight / 2, kLineDepth / 2});
  box.setTrigger(true);
  auto& line = g.addComponent<RedLightStatus>();
  line.lightGroupId = a.group;
  return line;
}

} // namespace

SignalisedJunction buildSignalisedJunction(engine::Transform& parent, const content::SignalJunction& junction) {
  engine::CreationBatch batch; // settings in place before the parts start
  SignalisedJunction out;
  GameObject& root = GameObject::create("SignalisedJunction_" + junction.nodeId, &parent);
  out.root = &root;
  GameObject& crossing = GameObject::create("Crossing", &root.transform());
  crossing.transform().setLocalPosition(vec(junction.center));
  auto& network = crossing.addComponent<TrafficLightNetwork>();
  out.network = &network;
  for (size_t i = 0; i < junction.approaches.size(); ++i) {
    const content::SignalApproach& a = junction.approaches[i];
    const int index = static_cast<int>(i);
    if (a.group != 0 && a.group != 1) {
      engine::Log::error("Signalised junction " + junction.nodeId + ": approach " + std::to_string(i) + " has group " +
                         std::to_string(a.group) + " (expected 0 or 1), left out");
      continue;
    }
    SignalHeadPlacement placement;
    placement.position = vec(a.signalHead);
    placement.yawDegrees = a.yawDegrees;
    placement.armReach = armReachTowards(a);
    placement.controlledByNetwork = true;
    TrafficLightSystem& head = buildSignalHead(root.transform(), "SignalHead" + std::to_string(index), placement);
    RedLightStatus& line = stopLine(root.transform(), a, index);
    // A car held at a line whose crossing never turns green again goes on by itself.
    line.holdSecondsWithoutJunction = static_cast<float>(network.redLightTime + network.yellowLightTime) + 15.0f;
    head.stopLine = &line;
    (a.group == 0 ? network.trafficLightsParallel : network.trafficLightsPerpendicular).emplace_back(&head);
    out.approaches.push_back({&head, &line, paintedLine(root.transform(), a, index), a.group});
  }
  return out;
}

} // namespace scenes
