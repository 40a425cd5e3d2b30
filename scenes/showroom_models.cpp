// Primitive-built vehicles and props.

#include "scenes/showroom_models.h"

namespace scenes::showroom {

using engine::Quat;
using engine::Vec3;
using platform::Mesh;
using platform::MeshRef;
using platform::PrimitiveShape;

namespace {
enum Slot { Paint, Glass, Rubber, Chrome, Headlight, TailLight, Dark };

const Quat kWheelTurn = engine::quatFromEuler({0, 0, 90}); // cylinder axis along X

void wheels(Mesh& m, float halfTrack, std::initializer_list<float> axles, float radius, float width) {
  for (float z : axles)
    for (float side : {-1.0f, 1.0f}) {
      m.add(PrimitiveShape::Cylinder, {side * halfTrack, radius, z}, {radius * 2, width, radius * 2}, Rubber,
            kWheelTurn);
      m.add(PrimitiveShape::Cylinder, {side * (halfTrack + width * 0.05f), radius, z},
            {radius * 1.1f, width * 1.02f, radius * 1.1f}, Chrome, kWheelTurn);
    }
}

void lamps(Mesh& m, float halfWidth, float y, float front, float back) {
  for (float side : {-1.0f, 1.0f}) {
    m.add(PrimitiveShape::Box, {side * (halfWidth - 0.3f), y, front}, {0.45f, 0.22f, 0.06f}, Headlight);
    m.add(PrimitiveShape::Box, {side * (halfWidth - 0.25f), y, back}, {0.3f, 0.35f, 0.06f}, TailLight);
  }
}
} // namespace

engine::GameObject& placeMesh(std::string name, MeshRef mesh, std::vector<platform::MaterialRef> materials,
                              Vec3 position, float yaw, engine::Transform* parent) {
  engine::GameObject& go = engine::GameObject::create(std::move(name), parent);
  go.transform().setPosition(position);
  go.transform().setEulerAngles({0, yaw, 0});
  auto& r = go.addComponent<platform::MeshRenderer>();
  r.setMesh(std::move(mesh));
  r.setMaterials(std::move(materials));
  return go;
}

std::vector<platform::MaterialRef> vehicleMaterials(platform::Color paint) {
  auto body = platform::Materials::find("Default")->clone("Paint");
  body->color = paint;
  body->smoothness = 0.6f;
  auto dark = platform::Materials::find("Default")->clone("Trim");
  dark->color = {0.15f, 0.16f, 0.18f, 1};
  return {body,
          platform::Materials::find("Glass"),
          platform::Materials::find("Rubber"),
          platform::Materials::find("Chrome"),
          platform::Materials::find("Headlight"),
          platform::Materials::find("TailLight"),
          dark};
}

MeshRef busMesh() {
  auto m = std::make_shared<Mesh>("Bus");
  const float w = 2.5f, len = 11.0f;
  m->add(PrimitiveShape::Box, {0, 1.75f, 0}, {w, 2.5f, len}, Paint);                        // body
  m->add(PrimitiveShape::Box, {0, 0.55f, 0}, {w + 0.04f, 0.35f, len + 0.04f}, Dark);        // skirt
  m->add(PrimitiveShape::Box, {0, 2.25f, -0.3f}, {w + 0.04f, 0.95f, len - 1.6f}, Glass);    // side windows
  m->add(PrimitiveShape::Box, {0, 2.05f, len / 2 + 0.01f}, {w - 0.2f, 1.4f, 0.04f}, Glass); // windscreen
  m->add(PrimitiveShape::Box, {0, 3.06f, 0}, {w - 0.3f, 0.12f, len - 0.6f}, Chrome);        // roof rail
  m->add(PrimitiveShape::Box, {0, 3.2f, -1.5f}, {1.6f, 0.3f, 2.4f}, Dark);                  // roof unit
  m->add(PrimitiveShape::Box, {w / 2 + 0.02f, 1.5f, 3.2f}, {0.04f, 2.0f, 1.2f}, Glass);     // door
  m->add(PrimitiveShape::Box, {0, 2.85f, len / 2 + 0.02f}, {1.8f, 0.3f, 0.04f}, Headlight); // destination board
  lamps(*m, w / 2, 0.95f, len / 2 + 0.02f, -len / 2 - 0.02f);
  wheels(*m, w / 2 - 0.1f, {3.6f, -3.2f}, 0.55f, 0.4f);
  return m;
}

MeshRef carMesh() {
  auto m = std::make_shared<Mesh>("Car");
  const float w = 1.8f, len = 4.3f;
  m->add(PrimitiveShape::Box, {0, 0.7f, 0}, {w, 0.65f, len}, Paint);
  m->add(PrimitiveShape::Box, {0, 1.25f, -0.25f}, {w - 0.15f, 0.5f, 2.1f}, Glass);
  m->add(PrimitiveShape::Box, {0, 1.52f, -0.3f}, {w - 0.2f, 0.06f, 1.8f}, Paint);
  m->add(PrimitiveShape::Wedge, {0, 1.25f, 1.05f}, {w - 0.15f, 0.5f, 0.5f}, Glass, engine::quatFromEuler({0, 180, 0}));
  lamps(*m, w / 2, 0.8f, len / 2 + 0.02f, -len / 2 - 0.02f);
  wheels(*m, w / 2 - 0.05f, {1.35f, -1.35f}, 0.36f, 0.26f);
  return m;
}

MeshRef truckMesh() {
  auto m = std::make_shared<Mesh>("Truck");
  const float w = 2.5f;
  m->add(PrimitiveShape::Box, {0, 1.7f, 3.4f}, {w, 2.2f, 2.2f}, Paint);           // cab
  m->add(PrimitiveShape::Box, {0, 2.15f, 4.51f}, {w - 0.3f, 0.9f, 0.04f}, Glass); // windscreen
  m->add(PrimitiveShape::Box, {0, 2.2f, -1.2f}, {w + 0.05f, 2.9f, 6.8f}, Dark);   // box body
  m->add(PrimitiveShape::Box, {0, 2.2f, -1.2f}, {w + 0.07f, 0.5f, 6.6f}, Paint);  // stripe
  m->add(PrimitiveShape::Box, {0, 0.75f, 0}, {w - 0.4f, 0.35f, 9.0f}, Rubber);    // chassis
  lamps(*m, w / 2, 0.95f, 4.52f, -4.62f);
  wheels(*m, w / 2 - 0.15f, {3.3f, -2.4f, -3.6f}, 0.55f, 0.45f);
  return m;
}

MeshRef treeMesh() {
  auto m = std::make_shared<Mesh>("Tree");
  m->add(PrimitiveShape::Cylinder, {0, 1.2f, 0}, {0.35f, 2.4f, 0.35f}, 0);
  m->add(PrimitiveShape::Sphere, {0, 3.3f, 0}, {2.6f, 2.8f, 2.6f}, 1);
  m->add(PrimitiveShape::Sphere, {0.5f, 4.3f, 0.2f}, {1.7f, 1.8f, 1.7f}, 1);
  return m;
}

MeshRef busStopMesh() {
  auto m = std::make_shared<Mesh>("BusStop");
  for (float x : {-1.8f, 1.8f}) m->add(PrimitiveShape::Box, {x, 1.25f, 0}, {0.1f, 2.5f, 0.1f}, 0);
  m->add(PrimitiveShape::Box, {0, 1.3f, 0.7f}, {3.6f, 2.2f, 0.05f}, 1);  // back glass
  m->add(PrimitiveShape::Box, {0, 2.55f, 0.2f}, {4.0f, 0.12f, 1.6f}, 2); // roof
  m->add(PrimitiveShape::Box, {0, 0.5f, 0.45f}, {3.0f, 0.08f, 0.4f}, 0); // bench
  return m;
}

MeshRef streetLampMesh() {
  auto m = std::make_shared<Mesh>("StreetLamp");
  m->add(PrimitiveShape::Cylinder, {0, 2.5f, 0}, {0.16f, 5.0f, 0.16f}, 0);
  m->add(PrimitiveShape::Box, {0, 5.0f, -0.6f}, {0.12f, 0.12f, 1.3f}, 0);
  m->add(PrimitiveShape::Box, {0, 4.92f, -1.2f}, {0.45f, 0.12f, 0.6f}, 1);
  return m;
}

} // namespace scenes::showroom
