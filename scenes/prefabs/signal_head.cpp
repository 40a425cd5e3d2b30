/*
 * Builds a signal head from two kinds of part: one frame mesh holding pole, housing, visors and
 * dark lenses, and three separate glowing lenses that can be switched on and off. lampCentre
 * places both kinds, so they line up only when worked out from the same placement. That is why
 * buildSignalHead copies the request, lets frameMesh round its arm, and only then positions the
 * lenses. Meshes and materials are made on first use and shared by later heads.
 */
#include "scenes/prefabs/signal_head.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "platform/rendering.h"
#include "traffic/traffic_light_system.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

constexpr float kArmHeight = 5.4f;  // the arm keeps buses and trucks clear
constexpr float kPostHeight = 2.6f; // a post-mounted housing's foot
constexpr float kLampSpacing = 0.38f;
constexpr float kLensDiameter = 0.28f;
constexpr float kLensFront = -0.17f; // the housing's face towards the traffic (local -Z)

// The order must match the list in frameMaterials, and the lenses must stay in red, yellow, green
// order, because buildFrameMesh picks a lens slot as RedDark + lamp: lamp 2 gives GreenDark.
enum Slot { Pole, Housing, RedDark, YellowDark, GreenDark };

const std::vector<platform::MaterialRef>& frameMaterials() {
  static const std::vector<platform::MaterialRef> mats = [] {
    auto pole = platform::Materials::create("SignalPole", {0.45f, 0.47f, 0.5f, 1});
    pole->smoothness = 0.5f;
    auto housing = platform::Materials::create("SignalHousing", {0.06f, 0.06f, 0.07f, 1});
    auto red = platform::Materials::create("SignalLensRedDark", {0.28f, 0.05f, 0.04f, 1});
    auto yellow = platform::Materials::create("SignalLensYellowDark", {0.3f, 0.21f, 0.04f, 1});
    auto green = platform::Materials::create("SignalLensGreenDark", {0.04f, 0.2f, 0.08f, 1});
    for (const auto& lens : {red, yellow, green}) lens->smoothness = 0.8f;
    return std::vector<platform::MaterialRef>{pole, housing, red, yellow, green};
  }();
  return mats;
}

// The glowing lenses glow like the vehicles' lamps: the lamp material, fully emissive.
platform::MaterialRef litMaterial(int lamp) {
  // Cloned once, on the first call, so a material named Headlight must exist by then. The lamp
  // index must be 0 (red), 1 (yellow) or 2 (green).
  static const std::array<platform::MaterialRef, 3> mats = [] {
    const std::array<std::pair<const char*, platform::Color>, 3> looks = {{
        {"SignalLensRedLit", {1.0f, 0.1f, 0.06f, 1}},
        {"SignalLensYellowLit", {1.0f, 0.72f, 0.12f, 1}},
        {"SignalLensGreenLit", {0.22f, 1.0f, 0.5f, 1}},
    }};
    std::array<platform::MaterialRef, 3> out;
    for (size_t i = 0; i < looks.size(); ++i) {
      out[i] = platform::Materials::find("Headlight")->clone(looks[i].first);
      out[i]->color = looks[i].second;
      out[i]->emission = 1.0f;
    }
    return out;
  }();
  return mats[static_cast<size_t>(lamp)];
}

// Lamp centres in the head's space: red on top.
Vec3 lampCentre(const SignalHeadPlacement& p, int lamp) {
  // The middle lamp's height: 2.6 + 0.65 = 3.25 on a post, 5.4 - 0.75 = 4.65 under an arm. On a
  // post, red then sits at 3.63 and green at 2.87.
  const float housingY = p.armReach == 0 ? kPostHeight + 0.65f : kArmHeight - 0.75f;
  return {p.armReach, housingY + kLampSpacing * static_cast<float>(1 - lamp), 0};
}

platform::MeshRef buildFrameMesh(const SignalHeadPlacement& p) {
  auto mesh = std::make_shared<platform::Mesh>("SignalHead");
  const engine::Quat facing = engine::quatFromEuler({90, 0, 0}); // a cylinder's axis along Z
  if (p.armReach == 0) {
    mesh->add(PrimitiveShape::Cylinder, {0, kPostHeight / 2, 0}, {0.14f, kPostHeight, 0.14f}, Pole);
  } else {
    mesh->add(PrimitiveShape::Cylinder, {0, kArmHeight / 2, 0}, {0.2f, kArmHeight, 0.2f}, Pole);
    // The box's centre keeps the arm's sign, but its size needs a positive length: a reach of -3
    // gives a 3 m box centred at -1.5.
    const float reach = p.armReach < 0 ? -p.armReach : p.armReach;
    mesh->add(PrimitiveShape::Box, {p.armReach / 2, kArmHeight - 0.05f, 0}, {reach, 0.12f, 0.12f}, Pole);
    mesh->add(PrimitiveShape::Box, {p.armReach, kArmHeight - 0.1f, 0}, {0.08f, 0.2f, 0.08f}, Pole); // hanger
  }
  const Vec3 middle = lampCentre(p, 1);
  mesh->add(PrimitiveShape::Box, middle, {0.42f, 1.2f, 0.3f}, Housing);
  mesh->add(PrimitiveShape::Box, middle + Vec3{0, 0, 0.17f}, {0.7f, 1.46f, 0.03f}, Housing); // back plate
  for (int lamp = 0; lamp < 3; ++lamp) {
    const Vec3 c = lampCentre(p, lamp);
    mesh->add(PrimitiveShape::Cylinder, c + Vec3{0, 0, kLensFront}, {kLensDiameter, 0.04f, kLensDiameter},
              RedDark + lamp, facing);
    // The visor shades the lens from above and hides it from the side.
    mesh->add(PrimitiveShape::Box, c + Vec3{0, 0.16f, kLensFront - 0.12f}, {0.32f, 0.03f, 0.24f}, Housing);
    for (float side : {-0.16f, 0.16f})
      mesh->add(PrimitiveShape::Box, c + Vec3{side, 0.06f, kLensFront - 0.1f}, {0.02f, 0.18f, 0.2f}, Housing);
  }
  return mesh;
}

// Heads share a mesh per arm length (to 10 cm): a city's heads need only a few.
platform::MeshRef frameMesh(SignalHeadPlacement& p) {
  // Only armReach is in the key, so buildFrameMesh must not depend on position, yaw or any other
  // field of the placement.
  static std::map<int, platform::MeshRef> meshes;
  const int key = static_cast<int>(std::lround(p.armReach * 10.0f));
  // The rounded reach goes back to the caller so its lenses meet the shared mesh: 4.46 becomes key
  // 45, then 4.5. A reach of 0.04 rounds to 0 and so turns into a post mount.
  p.armReach = static_cast<float>(key) / 10.0f;
  platform::MeshRef& mesh = meshes[key];
  if (!mesh) mesh = buildFrameMesh(p);
  return mesh;
}

engine::Ref<GameObject> litLens(GameObject& head, const SignalHeadPlacement& p, int lamp, const char* name) {
  static const platform::MeshRef lens = [] {
    auto m = std::make_shared<platform::Mesh>("SignalLensLit");
    m->add(PrimitiveShape::Cylinder, {0, 0, 0}, {kLensDiameter + 0.01f, 0.05f, kLensDiameter + 0.01f}, 0,
           engine::quatFromEuler({90, 0, 0}));
    return m;
  }();
  GameObject& g = GameObject::create(name, &head.transform());
  // Local -Z faces the traffic, so the extra centimetre and the thicker disc put the glowing face
  // at -0.205, in front of the dark one at -0.19.
  g.transform().setLocalPosition(lampCentre(p, lamp) + Vec3{0, 0, kLensFront - 0.01f});
  auto& r = g.addComponent<platform::MeshRenderer>(lens, litMaterial(lamp));
  r.castShadows = false;
  g.setActive(false);
  return engine::Ref<GameObject>(g);
}

} // namespace

TrafficLightSystem& buildSignalHead(engine::Transform& parent, const std::string& name,
                                    const SignalHeadPlacement& requested) {
  engine::CreationBatch batch; // settings in place before the parts start
  SignalHeadPlacement placement = requested;
  const platform::MeshRef mesh = frameMesh(placement); // rounds the arm to the shared mesh's
  GameObject& g = GameObject::create(name, &parent);
  g.transform().setLocalPosition(placement.position);
  g.transform().setLocalEulerAngles({0, placement.yawDegrees, 0});
  auto& frame = g.addComponent<platform::MeshRenderer>();
  frame.setMesh(mesh);
  frame.setMaterials(frameMaterials());
  auto& head = g.addComponent<TrafficLightSystem>();
  head.controlledByNetwork = placement.controlledByNetwork;
  // The lamp number sets both the lens's height and its colour, so it has to agree with the list
  // it goes into.
  head.Red.push_back(litLens(g, placement, 0, "RedLamp"));
  head.Yellow.push_back(litLens(g, placement, 1, "YellowLamp"));
  head.Green.push_back(litLens(g, placement, 2, "GreenLamp"));
  return head;
}

} // namespace scenes
