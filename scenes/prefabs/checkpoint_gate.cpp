#include "scenes/prefabs/checkpoint_gate.h"

#include <string>

#include "driving/look_at_helpers.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "route/checkpoint.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

constexpr float kGateWidth = 8.0f;      // between the posts, over the lane and a bit more
constexpr float kGateHeight = 6.0f;     // above the gate's foot
constexpr float kGateDepthBelow = 4.0f; // below it

platform::MeshRef gateMesh() {
  static platform::MeshRef mesh = [] {
    auto m = std::make_shared<platform::Mesh>("CheckpointGate");
    for (float x : {-3.6f, 3.6f}) m->add(PrimitiveShape::Box, {x, 2.5f, 0}, {0.3f, 5.0f, 0.3f}, 0);
    m->add(PrimitiveShape::Box, {0, 5.0f, 0}, {7.5f, 0.7f, 0.25f}, 1);
    m->add(PrimitiveShape::Arrow, {0, 6.2f, 0}, {0.9f, 0.2f, 1.2f}, 1, engine::quatFromEuler({90, 0, 0}));
    return m;
  }();
  return mesh;
}

std::vector<platform::MaterialRef> gateMaterials() {
  static std::vector<platform::MaterialRef> mats = [] {
    auto post = platform::Materials::create("GatePost", {0.92f, 0.93f, 0.95f, 1});
    auto banner = platform::Materials::create("GateBanner", {0.15f, 0.8f, 0.35f, 0.85f}, true);
    banner->emission = 0.4f;
    return std::vector<platform::MaterialRef>{post, banner};
  }();
  return mats;
}

// The gate's number over the banner, turned full-face to the driver's camera (tilted down to
// a camera above it too), so it reads at any angle of approach.
void numberPlate(engine::Transform& gate, int number) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  GameObject& plate = GameObject::create("NumberPlate", &gate);
  plate.transform().setLocalPosition({0, 7.6f, 0});
  plate.addComponent<SimpleLookAt>().lookAtTarget = &cam->transform();
  GameObject& label = GameObject::create("Number", &plate.transform());
  // The text reads from the side the turn points at the camera (+Z).
  label.transform().setLocalEulerAngles({0, 180, 0});
  auto& text = label.addComponent<platform::WorldText>();
  text.text = std::to_string(number);
  text.characterSize = 1.4f;
}

} // namespace

CheckpointObject& buildCheckpointGate(engine::Transform& chain, const content::Pose& pose, int speedLimit, int number) {
  GameObject& g = GameObject::create("Checkpoint_" + std::to_string(number), &chain);
  g.transform().setPosition({pose.position[0], pose.position[1], pose.position[2]});
  g.transform().setEulerAngles({0, pose.yaw, 0});
  // The volume reaches from well below the gate's foot to above the banner: a boat's hull rides
  // below the water line, a truck on a bump lifts its body, and any vehicle between the posts
  // still counts.
  auto& trigger = g.addComponent<engine::BoxCollider>(Vec3(kGateWidth, kGateDepthBelow + kGateHeight, 3));
  trigger.setCenter({0, (kGateHeight - kGateDepthBelow) * 0.5f, 0});
  trigger.setTrigger(true);
  auto& r = g.addComponent<platform::MeshRenderer>();
  r.setMesh(gateMesh());
  r.setMaterials(gateMaterials());
  numberPlate(g.transform(), number);
  auto& gate = g.addComponent<CheckpointObject>();
  gate.speedLimit = speedLimit;
  gate.PlayMMFeedBackEffect = true;
  return gate;
}

Checkpoint& buildCheckpointChain(engine::Transform& parent, const std::vector<content::CheckpointRecord>& gates) {
  GameObject& chain = GameObject::create("Checkpoints", &parent);
  chain.setActive(false);
  auto& checkpoint = chain.addComponent<Checkpoint>();
  for (size_t i = 0; i < gates.size(); ++i)
    checkpoint.CPArray.emplace_back(
        &buildCheckpointGate(chain.transform(), gates[i].pose, gates[i].speedLimit, static_cast<int>(i) + 1)
             .transform());
  return checkpoint;
}

} // namespace scenes
