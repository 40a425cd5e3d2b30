/*
 * Builds low-poly people from primitive shapes, either as one rigid mesh or as a figure whose legs
 * are separate objects that can swing. Both forms take their parts from addBody and addLeg, so a
 * change of shape there shows in both. Each part carries a PersonSlot, which is an index into the
 * list personMaterials returns for a look number. Meshes are built once and shared, and materials
 * are shared by name through the engine's registry.
 */
#include "scenes/prefabs/person_figure.h"

#include <cmath>
#include <string>

#include "route/stride_swing.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// Both forms of the person hang their legs here. The shoe's centre is 0.88 below the hip, so it
// ends up 0.93 - 0.88 = 0.05 above the ground; changing the hip height alone would lift or sink
// the feet.
constexpr float kHipHeight = 0.93f;
constexpr float kLegSpacing = 0.1f;

// Torso, arms, hands, neck, head and hair (everything above the hips).
void addBody(platform::Mesh& m) {
  m.add(PrimitiveShape::Capsule, {0, 0.93f, 0}, {0.36f, 0.22f, 0.22f}, Trousers); // hips
  m.add(PrimitiveShape::Capsule, {0, 1.2f, 0}, {0.4f, 0.62f, 0.24f}, Shirt);
  for (float side : {-1.0f, 1.0f}) {
    // Tilted by 6 degrees, the arm's lower end lies about 0.3 * sin(6°) = 0.03 further out than
    // its middle at 0.25, which is why the hand sits at 0.285.
    m.add(PrimitiveShape::Capsule, {side * 0.25f, 1.18f, 0}, {0.11f, 0.6f, 0.12f}, Shirt,
          engine::quatFromEuler({0, 0, side * 6.0f}));
    m.add(PrimitiveShape::Sphere, {side * 0.285f, 0.86f, 0}, {0.09f, 0.11f, 0.09f}, Skin);
  }
  m.add(PrimitiveShape::Cylinder, {0, 1.52f, 0}, {0.1f, 0.1f, 0.1f}, Skin);
  m.add(PrimitiveShape::Sphere, {0, 1.64f, 0.01f}, {0.22f, 0.26f, 0.24f}, Skin);
  m.add(PrimitiveShape::Sphere, {0, 1.63f, 0.13f}, {0.04f, 0.05f, 0.04f}, Skin); // nose
  m.add(PrimitiveShape::Sphere, {0, 1.7f, -0.015f}, {0.235f, 0.17f, 0.255f}, Hair);
}

// One leg hanging from the hip at `top`, with its shoe.
void addLeg(platform::Mesh& m, Vec3 top) {
  m.add(PrimitiveShape::Capsule, top + Vec3(0, -0.45f, 0), {0.15f, 0.92f, 0.16f}, Trousers);
  m.add(PrimitiveShape::Sphere, top + Vec3(0, -0.88f, 0.04f), {0.13f, 0.1f, 0.26f}, Shoes);
}

platform::MeshRef bodyMesh() {
  static platform::MeshRef mesh = [] {
    auto m = std::make_shared<platform::Mesh>("PersonBody");
    addBody(*m);
    return m;
  }();
  return mesh;
}

platform::MeshRef legMesh() {
  static platform::MeshRef mesh = [] {
    auto m = std::make_shared<platform::Mesh>("PersonLeg");
    // The hip is at the mesh's origin, so turning the leg object swings the leg about the hip and
    // not about its middle.
    addLeg(*m, {0, 0, 0});
    return m;
  }();
  return mesh;
}

platform::MaterialRef shared(const std::string& name, platform::Color c) {
  // People with the same pick share one material, so editing it at run time recolours all of them.
  if (platform::MaterialRef m = platform::Materials::find(name)) return m;
  return platform::Materials::create(name, c);
}

} // namespace

platform::MeshRef personMesh() {
  static platform::MeshRef mesh = [] {
    auto m = std::make_shared<platform::Mesh>("Person");
    addBody(*m);
    for (float side : {-1.0f, 1.0f}) addLeg(*m, {side * kLegSpacing, kHipHeight, 0});
    return m;
  }();
  return mesh;
}

std::vector<platform::MaterialRef> personMaterials(int look) {
  static const platform::Color shirts[] = {{0.85f, 0.25f, 0.2f, 1}, {0.2f, 0.5f, 0.85f, 1}, {0.25f, 0.7f, 0.35f, 1},
                                           {0.9f, 0.75f, 0.2f, 1},  {0.6f, 0.3f, 0.7f, 1},  {0.95f, 0.95f, 0.95f, 1},
                                           {0.95f, 0.5f, 0.6f, 1},  {0.3f, 0.75f, 0.78f, 1}};
  static const platform::Color trousers[] = {
      {0.18f, 0.2f, 0.3f, 1}, {0.35f, 0.36f, 0.38f, 1}, {0.42f, 0.3f, 0.2f, 1}, {0.1f, 0.1f, 0.12f, 1}};
  static const platform::Color skins[] = {
      {0.96f, 0.8f, 0.66f, 1}, {0.84f, 0.63f, 0.47f, 1}, {0.6f, 0.42f, 0.3f, 1}, {0.38f, 0.26f, 0.18f, 1}};
  static const platform::Color hair[] = {
      {0.08f, 0.07f, 0.06f, 1}, {0.35f, 0.22f, 0.12f, 1}, {0.85f, 0.7f, 0.4f, 1}, {0.7f, 0.7f, 0.72f, 1}};
  static const platform::Color shoes[] = {{0.08f, 0.08f, 0.09f, 1}, {0.35f, 0.2f, 0.1f, 1}, {0.92f, 0.92f, 0.9f, 1}};
  // Adding n before the second remainder keeps negative looks in range: look -1 gives shirt (-1 +
  // 8) % 8 = 7. Look 6 gives shirt 6, trousers 18 % 4 = 2 and shoes 12 % 3 = 0. The strides share
  // no factor with their n, so each list is used in full.
  const auto pick = [look](int n, int stride) { return static_cast<std::size_t>(((look * stride) % n + n) % n); };
  const std::size_t s = pick(8, 1), t = pick(4, 3), k = pick(4, 5), h = pick(4, 7), f = pick(3, 2);
  // The order must stay that of PersonSlot, because the meshes refer to these entries by index.
  return {shared("PersonShirt" + std::to_string(s), shirts[s]),
          shared("PersonTrousers" + std::to_string(t), trousers[t]), shared("PersonSkin" + std::to_string(k), skins[k]),
          shared("PersonHair" + std::to_string(h), hair[h]), shared("PersonShoes" + std::to_string(f), shoes[f])};
}

GameObject& addWalkingFigure(GameObject& parent, int look) {
  const std::vector<platform::MaterialRef> mats = personMaterials(look);
  GameObject& figure = GameObject::create("Figure", &parent.transform());
  auto& body = figure.addComponent<platform::MeshRenderer>();
  body.setMesh(bodyMesh());
  body.setMaterials(mats);
  auto& swing = figure.addComponent<StrideSwing>();
  for (float side : {-1.0f, 1.0f}) {
    GameObject& leg = GameObject::create(side < 0 ? "LeftLeg" : "RightLeg", &figure.transform());
    leg.transform().setLocalPosition({side * kLegSpacing, kHipHeight, 0});
    auto& r = leg.addComponent<platform::MeshRenderer>();
    r.setMesh(legMesh());
    // The leg uses only the Trousers and Shoes slots but needs the whole list for those indices to
    // fit.
    r.setMaterials(mats);
    (side < 0 ? swing.leftLeg : swing.rightLeg) = leg.transform();
  }
  return figure;
}

} // namespace scenes
