#include "scenes/prefabs/crossing_parts.h"

#include "platform/physics.h"
#include "platform/ui.h"
#include "traffic/red_light_status.h"

namespace scenes::crossing_parts {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {
constexpr float kLaneOffset = 2.5f; // a lane's centre from the road's centre line
constexpr float kBoomHeight = 1.1f;
} // namespace

platform::MaterialRef mat(const char* name, platform::Color c, float glow) {
  if (auto existing = platform::Materials::find(name)) return existing;
  auto m = platform::Materials::create(name, c);
  m->emission = glow;
  return m;
}

GameObject& draw(engine::Transform& parent, const char* name, platform::MeshRef mesh,
                 std::vector<platform::MaterialRef> materials, Vec3 localPosition, float yaw) {
  GameObject& g = GameObject::create(name, &parent);
  g.transform().setLocalPosition(localPosition);
  g.transform().setLocalEulerAngles({0, yaw, 0});
  auto& r = g.addComponent<platform::MeshRenderer>();
  r.setMesh(std::move(mesh));
  r.setMaterials(std::move(materials));
  return g;
}

Approach buildApproach(engine::Transform& root, const CrossingZone& zone, float side, const std::string& signText) {
  const content::CrossingRecord& r = zone.record;
  // Coming from z < 0 (side -1) the driver's right is +x; from z > 0 it is -x.
  const float right = -side;
  const float postX = right * (r.roadHalfWidth + 1.4f);
  const float lineZ = side * r.stopLine;
  Approach a;

  // The post stands just beyond the stop line, facing the oncoming driver.
  GameObject& post = GameObject::create("WarningPost", &root);
  post.transform().setLocalPosition({postX, 0, lineZ - side * 1.2f});
  post.transform().setLocalEulerAngles({0, side < 0 ? 180.0f : 0.0f, 0});
  a.post = post;
  {
    auto m = std::make_shared<platform::Mesh>("CrossingPost");
    m->add(PrimitiveShape::Cylinder, {0, 1.9f, 0}, {0.16f, 3.8f, 0.16f}, 0);
    m->add(PrimitiveShape::Box, {0, 2.55f, 0.12f}, {1.5f, 0.55f, 0.06f}, 1); // lamp backboard
    // The warning cross: two white boards edged in red.
    for (float roll : {35.0f, -35.0f}) {
      m->add(PrimitiveShape::Box, {0, 3.35f, 0.1f}, {1.7f, 0.32f, 0.05f}, 2, engine::quatFromEuler({0, 0, roll}));
      m->add(PrimitiveShape::Box, {0, 3.35f, 0.12f}, {1.78f, 0.4f, 0.03f}, 3, engine::quatFromEuler({0, 0, roll}));
    }
    m->add(PrimitiveShape::Box, {0, 0.5f, 0}, {0.5f, 1.0f, 0.5f}, 4); // the boom's motor box
    for (float x : {-0.45f, 0.45f})
      m->add(PrimitiveShape::Sphere, {x, 2.55f, 0.2f}, {0.3f, 0.3f, 0.12f}, 5); // dark lenses
    draw(post.transform(), "Post", m,
         {mat("CrossingPostGrey", {0.55f, 0.56f, 0.58f, 1}), mat("CrossingBlack", {0.06f, 0.06f, 0.07f, 1}),
          mat("CrossingWhite", {0.95f, 0.95f, 0.95f, 1}), mat("CrossingRed", {0.8f, 0.08f, 0.07f, 1}),
          mat("CrossingYellow", {0.92f, 0.75f, 0.1f, 1}), mat("CrossingLensDark", {0.3f, 0.05f, 0.05f, 1})});
  }
  // The two lit lenses, flashing in turn.
  auto lens = [&](const char* name, float x) -> GameObject& {
    auto m = std::make_shared<platform::Mesh>("CrossingLampLit");
    m->add(PrimitiveShape::Sphere, {0, 0, 0}, {0.32f, 0.32f, 0.14f}, 0);
    GameObject& g =
        draw(post.transform(), name, m, {mat("CrossingLampLit", {1.0f, 0.12f, 0.08f, 1}, 2.5f)}, {x, 2.55f, 0.22f});
    g.setActive(false);
    return g;
  };
  a.lamps.left = lens("LampLeft", -0.45f);
  a.lamps.right = lens("LampRight", 0.45f);
  if (!signText.empty()) {
    GameObject& label = GameObject::create("Label", &post.transform());
    label.transform().setLocalPosition({0, 4.3f, 0.1f});
    label.transform().setLocalEulerAngles({0, 180, 0});
    auto& text = label.addComponent<platform::WorldText>();
    text.text = signText;
    text.characterSize = 0.35f;
  }

  // The boom: red and white, pivoting on the motor box, reaching across the entering lane.
  GameObject& pivot = GameObject::create("BoomPivot", &root);
  pivot.transform().setLocalPosition({postX, kBoomHeight, lineZ - side * 0.6f});
  a.boom.yaw = right > 0 ? 180.0f : 0.0f;
  pivot.transform().setLocalEulerAngles({0, a.boom.yaw, 0});
  const float boomLength = r.roadHalfWidth + 1.1f;
  {
    auto m = std::make_shared<platform::Mesh>("CrossingBoom");
    const int stripes = 7;
    const float piece = boomLength / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i)
      m->add(PrimitiveShape::Box, {piece * (static_cast<float>(i) + 0.5f), 0, 0}, {piece, 0.14f, 0.1f}, i % 2);
    m->add(PrimitiveShape::Box, {-0.5f, 0, 0}, {0.9f, 0.3f, 0.3f}, 2); // counterweight
    draw(pivot.transform(), "Boom", m,
         {mat("CrossingRed", {0.8f, 0.08f, 0.07f, 1}), mat("CrossingWhite", {0.95f, 0.95f, 0.95f, 1}),
          mat("CrossingPostGrey", {0.55f, 0.56f, 0.58f, 1})});
  }
  a.boom.pivot = pivot.transform();
  // Up until the crossing first closes.
  pivot.transform().setLocalEulerAngles({0, a.boom.yaw, CrossingRig::kBoomUpDegrees});

  // The stop line across the entering lane, just above the road.
  {
    auto m = std::make_shared<platform::Mesh>("CrossingStopLine");
    m->add(PrimitiveShape::Box, {right * r.roadHalfWidth / 2, 0.075f, lineZ}, {r.roadHalfWidth, 0.02f, 0.4f}, 0);
    draw(root, "StopLine", m, {mat("CrossingLineWhite", {0.95f, 0.95f, 0.92f, 1}, 0.1f)});
  }

  // The traffic hold: a stop line for the traffic cars only (not the stop-line layer, which
  // is the signals' own).
  GameObject& hold = GameObject::create("TrafficHold", &root);
  hold.transform().setLocalPosition({right * kLaneOffset, 1.0f, lineZ + side * 1.5f});
  hold.addComponent<engine::BoxCollider>(Vec3(3.0f, 2.0f, 2.0f)).setTrigger(true);
  a.hold = hold.addComponent<RedLightStatus>();

  {
    // Solid while the train or ship passes: the lowered boom holds the bus at its line.
    GameObject& wall = GameObject::create("BarrierWall", &root);
    wall.transform().setLocalPosition({right * r.roadHalfWidth / 2, 1.0f, lineZ - side * 0.6f});
    auto& box = wall.addComponent<engine::BoxCollider>(Vec3(r.roadHalfWidth + 1.0f, 2.0f, 0.4f));
    box.setEnabled(false);
    a.wall = box;
  }
  return a;
}

} // namespace scenes::crossing_parts
