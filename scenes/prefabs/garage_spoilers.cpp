#include "scenes/prefabs/garage_spoilers.h"

#include <cmath>

#include "scenes/prefabs/vehicle_models.h"

namespace scenes::garage_parts {

using engine::Vec3;
using platform::PrimitiveShape;
namespace vm = vehicle_models;

namespace {
// Tilts the back edge (towards -Z) up by `degrees`.
engine::Quat tilt(float degrees) {
  const float a = degrees * engine::kDeg2Rad;
  return engine::fromToRotation({0, 0, 1}, {0, -std::sin(a), std::cos(a)});
}
} // namespace

platform::MeshRef spoilerMesh(const garage::SpoilerShape& s, const engine::VehicleDefinition& def) {
  auto mesh = std::make_shared<platform::Mesh>("Spoiler");
  platform::Mesh& m = *mesh;
  const float w = s.width * def.width, top = def.height - 0.02f, rear = -def.length / 2;
  switch (s.kind) {
  case garage::SpoilerKind::Lip: {
    // A wedge rising towards the back edge of the roof, with a dark edge strip.
    const float z = rear + s.chord / 2;
    m.add(PrimitiveShape::Wedge, {0, top + s.height / 2, z}, {w, s.height, s.chord}, vm::Paint,
          engine::quatFromEuler({0, 180, 0}) * tilt(s.angle * 0.3f));
    m.add(PrimitiveShape::Box, {0, top + s.height, rear + 0.02f}, {w, 0.025f, 0.04f}, vm::Trim);
    break;
  }
  case garage::SpoilerKind::Wing: {
    const float z = rear + s.chord * 0.5f + 0.1f, y = top + s.height;
    for (float x : {-w * 0.32f, w * 0.32f}) {
      m.add(PrimitiveShape::Box, {x, top + s.height / 2, z}, {0.06f, s.height, 0.12f}, vm::Trim);
      m.add(PrimitiveShape::Box, {x, top + 0.02f, z}, {0.14f, 0.04f, 0.24f}, vm::Trim); // foot
    }
    m.add(PrimitiveShape::Box, {0, y, z}, {w, 0.05f, s.chord}, vm::Paint, tilt(s.angle));
    // The raised strip along the back edge of the blade.
    const float a = s.angle * engine::kDeg2Rad;
    m.add(PrimitiveShape::Box, {0, y + std::sin(a) * s.chord / 2 + 0.03f, z - std::cos(a) * s.chord / 2},
          {w, 0.06f, 0.025f}, vm::Trim);
    if (s.endPlates)
      for (float x : {-w / 2, w / 2})
        m.add(PrimitiveShape::Box, {x, y + 0.02f, z}, {0.03f, 0.26f, s.chord * 1.15f}, vm::Paint);
    break;
  }
  case garage::SpoilerKind::Roof: {
    // A plate on short fins that runs back over the roof and overhangs the rear a little.
    const float overhang = std::min(0.35f, s.chord * 0.3f);
    const float z = rear + s.chord / 2 - overhang, y = top + 0.08f + s.height / 2;
    m.add(PrimitiveShape::Box, {0, y, z}, {w, s.height, s.chord}, vm::Paint, tilt(s.angle));
    for (float x : {-w * 0.4f, 0.0f, w * 0.4f})
      m.add(PrimitiveShape::Box, {x, top + 0.05f, z + overhang / 2}, {0.05f, 0.1f, s.chord * 0.6f}, vm::Trim);
    for (float x : {-w / 2, w / 2})
      m.add(PrimitiveShape::Wedge, {x, y + s.height / 2 + 0.05f, z}, {0.04f, 0.1f, s.chord * 0.9f}, vm::Trim,
            engine::quatFromEuler({0, 180, 0}));
    break;
  }
  }
  return mesh;
}

} // namespace scenes::garage_parts
