/*
 * Builds traffic signs in two steps: signForZone picks a look from the kind of rule zone, and
 * buildRoadSign turns a look into an object. The post and the plate's back are one mesh shared by
 * every sign. Face, symbol and caption are children layered in front of it, towards local -z.
 */
#include "scenes/prefabs/road_signs.h"

#include "platform/ui.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// Also the height of the plate's centre, where the sprites are placed.
constexpr float kPostHeight = 2.6f;
constexpr float kPlateSize = 0.9f; // metres across
const platform::Color kSignRed{0.82f, 0.08f, 0.08f, 1};
const platform::Color kSignBlue{0.08f, 0.3f, 0.72f, 1};
const platform::Color kSignInk{0.08f, 0.08f, 0.1f, 1};

// Built once and kept in a static; both parts use slot 0, so one material covers them.
platform::MeshRef postMesh() {
  static platform::MeshRef mesh = [] {
    auto m = std::make_shared<platform::Mesh>("RoadSignPost");
    m->add(PrimitiveShape::Cylinder, {0, kPostHeight * 0.5f, 0}, {0.08f, kPostHeight, 0.08f}, 0);
    // The plate's back, a little behind its face.
    m->add(PrimitiveShape::Box, {0, kPostHeight, 0.03f}, {kPlateSize * 0.96f, kPlateSize * 0.96f, 0.03f}, 0);
    return m;
  }();
  return mesh;
}

platform::MaterialRef postMaterial() {
  if (auto m = platform::Materials::find("RoadSignPost")) return m;
  return platform::Materials::create("RoadSignPost", {0.55f, 0.57f, 0.6f, 1});
}

void sprite(GameObject& sign, const char* name, const std::string& icon, platform::Color color, float z, float size) {
  GameObject& g = GameObject::create(name, &sign.transform());
  g.transform().setLocalPosition({0, kPostHeight, z});
  auto& s = g.addComponent<platform::SpriteRenderer>();
  s.sprite = icon;
  s.color = color;
  s.size = {size, size};
}

} // namespace

// The fields are face, face colour, symbol, symbol colour and caption. There is no default case; a
// value outside the listed kinds ends in the empty look.
RoadSignLook signForZone(RuleZoneKind kind, int indicate) {
  using K = RuleZoneKind;
  switch (kind) {
  case K::GiveWay: return {"SignTriangle", platform::colors::white, "GiveWay", kSignRed, "GIVE WAY"};
  case K::NoEntry: return {"Circle", platform::colors::white, "NoEntry", kSignRed, ""};
  case K::DoubleLine: return {"Square", platform::colors::white, "DoubleLineCrossing", kSignInk, ""};
  case K::NoStopping: return {"Circle", kSignBlue, "NoStopping", kSignRed, ""};
  case K::NoOvertaking: return {"Circle", platform::colors::white, "NoOvertake", kSignRed, ""};
  case K::Headlights: return {"Square", kSignBlue, "Night", platform::colors::white, "LIGHTS ON"};
  case K::Indicator:
    // Zero counts as right: only a negative indicate gives the left arrow.
    return {"Square", kSignBlue, indicate < 0 ? "ArrowLeft" : "ArrowRight", platform::colors::white, ""};
  case K::RailwayCrossing: return {"SignTriangle", platform::colors::white, "Railway", kSignRed, ""};
  case K::ShipCrossing: return {"SignTriangle", platform::colors::white, "DrawBridge", kSignRed, ""};
  }
  return {};
}

// With yaw 0 the plate looks towards -z, to drivers travelling along +z, so yaw is the direction
// of travel it is read from.
GameObject& buildRoadSign(engine::Transform& parent, const std::string& name, Vec3 position, float yaw,
                          const RoadSignLook& look) {
  GameObject& sign = GameObject::create(name, &parent);
  sign.transform().setPosition(position);
  sign.transform().setEulerAngles({0, yaw, 0});
  auto& r = sign.addComponent<platform::MeshRenderer>();
  r.setMesh(postMesh());
  r.setMaterials({postMaterial()});
  // The plate faces the sign's -z side, back towards the drivers it is meant for.
  sprite(sign, "Face", look.face, look.faceColor, -0.01f, kPlateSize);
  // 0.03 m nearer the driver than the face, so the face does not cover it.
  if (!look.symbol.empty()) sprite(sign, "Symbol", look.symbol, look.symbolColor, -0.04f, kPlateSize);
  if (!look.caption.empty()) {
    GameObject& label = GameObject::create("Caption", &sign.transform());
    // 0.675 m under the plate's centre, which is 0.225 m below its lower edge at 2.15 m.
    label.transform().setLocalPosition({0, kPostHeight - kPlateSize * 0.75f, -0.04f});
    auto& t = label.addComponent<platform::WorldText>();
    t.text = look.caption;
    t.characterSize = 0.18f;
    t.color = platform::colors::white;
  }
  return sign;
}

} // namespace scenes
