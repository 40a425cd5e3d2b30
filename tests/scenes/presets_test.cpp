/*
 * Checks how JSON presets become materials, models and particle effects, including inheritance
 * through "base" and the errors for bad references. A test works either on the shipped presets or
 * on small sets that it writes to a temporary folder and loads through the fixture. The loaded
 * presets and the material registry are shared by the whole process, so the fixture puts both back
 * after each test. Objects are then made through the prefabs functions and compared with the JSON
 * or with the platform's defaults.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "content/json_reader.h"
#include "platform/rendering.h"
#include "scenes/prefabs/presets.h"
#include "scenes/showroom_models.h"
#include "support/content_files.h"
#include "support/engine_test.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

class PresetsTest : public testing_support::EngineTest {
protected:
  // Loading the shipped presets replaces a test's own set, and the reset drops materials already
  // made from it, such as "Red". Both are needed: the registry would otherwise still hand out the
  // old ones. The folder name stays empty when a test never called use(), so there is nothing to
  // delete.
  ~PresetsTest() override {
    prefabs::usePresets(content::loadPresets(content::contentPath("presets")));
    platform::Materials::resetToBuiltIns();
    if (!folder_.empty()) fs::remove_all(folder_);
  }
  // Uses presets of this test's own.
  void use(const std::string& materials, const std::string& models, const std::string& particles) {
    // The process id keeps test programs running at the same time out of each other's folder.
    // Tests within one process can reuse the name, because the destructor removes the folder after
    // each.
    folder_ = (fs::temp_directory_path() / ("busgame-scene-presets-" + std::to_string(::getpid()))).string();
    fs::create_directories(folder_);
    // Each stream is a temporary that closes at the end of its statement, so all three files are
    // complete before loadPresets reads them.
    std::ofstream(folder_ + "/materials.json") << materials;
    std::ofstream(folder_ + "/models.json") << models;
    std::ofstream(folder_ + "/particles.json") << particles;
    prefabs::usePresets(content::loadPresets(folder_));
  }
  std::string folder_;
};

// The loops run over whatever the library holds, so a preset added to the shipped files is covered
// without a change here.
TEST_F(PresetsTest, EveryShippedPresetMakesItsObject) {
  const content::PresetLibrary& lib = prefabs::presets();
  for (const auto& [name, preset] : lib.materials) {
    const platform::MaterialRef m = prefabs::material(name);
    ASSERT_TRUE(m) << name;
    EXPECT_EQ(m->name(), name);
    EXPECT_EQ(platform::Materials::find(name), m) << name << " is registered under its name";
  }
  for (const auto& [name, preset] : lib.models) {
    GameObject& go = prefabs::placeModel(name, nullptr, {1, 0, 2}, 90);
    const auto* r = go.getComponent<platform::MeshRenderer>();
    ASSERT_NE(r, nullptr) << name;
    ASSERT_EQ(r->mesh()->parts.size(), preset.parts.size()) << name;
    ASSERT_EQ(r->materials().size(), preset.materials.size()) << name;
    for (size_t i = 0; i < preset.materials.size(); ++i) EXPECT_EQ(r->materials()[i]->name(), preset.materials[i]);
    EXPECT_EQ(go.name(), name);
    EXPECT_EQ(go.transform().position(), Vec3(1, 0, 2));
    EXPECT_NEAR(go.transform().eulerAngles().y, 90.0f, 1e-3f);
  }
  for (const auto& [name, preset] : lib.particles) {
    GameObject& go = GameObject::create(name);
    const platform::ParticleSystem* made = &prefabs::addParticles(go, name);
    EXPECT_EQ(made, go.getComponent<platform::ParticleSystem>()) << name;
  }
}

TEST_F(PresetsTest, AModelsPartsLandInItsMeshInTheParentsSpace) {
  // The box lists nothing but its shape, to show the defaults, while the wedge sets every field.
  // The adjacent raw strings join into a single JSON text.
  use(R"({"Red": {"color": [1, 0, 0]}})",
      R"({"Sign": {"materials": ["Red", "Chrome"], "parts": [{"shape": "box"},)"
      R"({"shape": "wedge", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 3, 4], "material": "Chrome"}]}})",
      "{}");
  GameObject& parent = GameObject::create("Parent");
  parent.transform().setPosition({10, 0, 0});
  GameObject& sign = prefabs::placeModel("Sign", &parent.transform(), {0, 0, 5}, 0, "RoadSign");
  EXPECT_EQ(sign.name(), "RoadSign");
  // The given position is local to the parent: (10, 0, 0) plus (0, 0, 5) gives (10, 0, 5).
  EXPECT_EQ(sign.transform().position(), Vec3(10, 0, 5));
  const auto& r = *sign.getComponent<platform::MeshRenderer>();
  EXPECT_EQ(r.mesh(), prefabs::modelMesh("Sign")) << "one mesh per model";
  ASSERT_EQ(r.mesh()->parts.size(), 2u);
  const platform::MeshPart& plain = r.mesh()->parts[0];
  EXPECT_EQ(plain.shape, platform::PrimitiveShape::Box);
  EXPECT_EQ(plain.size, Vec3(1, 1, 1));
  // A part that names no material takes slot 0, here "Red". The wedge names "Chrome", the second
  // entry in the model's list, and so gets index 1.
  EXPECT_EQ(plain.materialIndex, 0);
  const platform::MeshPart& wedge = r.mesh()->parts[1];
  EXPECT_EQ(wedge.shape, platform::PrimitiveShape::Wedge);
  EXPECT_EQ(wedge.position, Vec3(1, 2, 3));
  EXPECT_EQ(wedge.size, Vec3(2, 3, 4));
  EXPECT_EQ(wedge.materialIndex, 1);
  // The dot product of two equal unit quaternions is 1, so this compares the rotations without
  // going back to angles.
  EXPECT_NEAR(glm::dot(wedge.rotation, quatFromEuler({0, 90, 0})), 1.0f, 1e-6f);
  EXPECT_EQ(r.materials()[0], prefabs::material("Red"));
  EXPECT_EQ(r.materials()[1], platform::Materials::find("Chrome")) << "a built-in material serves as it is";
}

TEST_F(PresetsTest, AMaterialStartsFromItsBaseAndIsSharedUntilTheSceneForgetsIt) {
  // The chain has two steps, Badge to Shiny to Chrome. Badge sets its own colour, takes emission
  // 0.3 from Shiny, and gets its smoothness from Chrome because neither preset mentions it.
  use(R"({"Shiny": {"base": "Chrome", "emission": 0.3}, "Badge": {"base": "Shiny", "color": [0, 0, 1, 0.5],)"
      R"("transparent": true, "textureScale": [2, 3], "shader": "Unlit"}})",
      "{}", "{}");
  const platform::MaterialRef chrome = platform::Materials::find("Chrome");
  const platform::MaterialRef badge = prefabs::material("Badge");
  EXPECT_EQ(badge->color, platform::Color(0, 0, 1, 0.5f));
  EXPECT_TRUE(badge->transparent);
  EXPECT_EQ(badge->textureScale, Vec2(2, 3));
  EXPECT_EQ(badge->shader, "Unlit");
  EXPECT_FLOAT_EQ(badge->emission, 0.3f) << "from its base";
  EXPECT_FLOAT_EQ(badge->smoothness, chrome->smoothness) << "from its base's base";
  EXPECT_EQ(prefabs::material("Shiny")->color, chrome->color);
  // A derived preset has to change a copy of its base. Writing Shiny's 0.3 into Chrome itself
  // would alter everything else that uses Chrome.
  EXPECT_EQ(chrome->emission, 0.0f) << "the built-in material is left as it was";

  EXPECT_EQ(prefabs::material("Badge"), badge) << "one material per name";
  platform::Materials::resetToBuiltIns();
  const platform::MaterialRef again = prefabs::material("Badge");
  EXPECT_NE(again, badge) << "a reset registry gets a fresh material";
  EXPECT_EQ(platform::Materials::find("Badge"), again);
}

TEST_F(PresetsTest, AParticleEffectChangesOnlyTheSettingsItAndItsBaseList) {
  use("{}", "{}",
      R"({"Puff": {"loop": false, "duration": 0.4, "startColor": [0.4, 0.9, 0.5, 0.8]},)"
      R"("YellowPuff": {"base": "Puff", "startColor": [0.9, 0.8, 0.4], "gravity": [0, -1, 0], "maxParticles": 40}})");
  GameObject& go = GameObject::create("Door");
  const platform::ParticleSystem& ps = prefabs::addParticles(go, "YellowPuff");
  // An untouched particle system supplies the expected values, so changing a platform default does
  // not break the test.
  const platform::ParticleSystem defaults;
  EXPECT_FALSE(ps.loop);
  EXPECT_FLOAT_EQ(ps.duration, 0.4f);
  // The colour replaces the base's as a whole: with three components given, alpha becomes 1 and
  // not the 0.8 of Puff.
  EXPECT_EQ(ps.startColor, platform::Color(0.9f, 0.8f, 0.4f, 1));
  EXPECT_EQ(ps.gravity, Vec3(0, -1, 0));
  EXPECT_EQ(ps.maxParticles, 40);
  EXPECT_EQ(ps.playOnAwake, defaults.playOnAwake);
  EXPECT_EQ(ps.emissionRate, defaults.emissionRate);
  EXPECT_EQ(ps.startLifetime, defaults.startLifetime);
  EXPECT_EQ(ps.startSpeed, defaults.startSpeed);
  EXPECT_EQ(ps.spreadAngle, defaults.spreadAngle);
  EXPECT_EQ(ps.startSize, defaults.startSize);
  EXPECT_EQ(ps.endSize, defaults.endSize);
  EXPECT_EQ(ps.endColor, defaults.endColor);
}

TEST_F(PresetsTest, UnknownNamesAndBrokenReferencesNameTheFileAndTheName) {
  // Loading this set must succeed despite the bad references, since the errors are expected from
  // the calls that use the names. Loop and Knot point at each other, while Spin points at itself.
  use(R"({"Loop": {"base": "Knot"}, "Knot": {"base": "Loop"}, "Lost": {"base": "Nowhere"}})",
      R"({"Van": {"materials": ["Chrome", "Glas"], "parts": [{"shape": "box"}]}})",
      R"({"Spin": {"base": "Spin"}, "Orphan": {"base": "Parent"}})");
  const std::string materials = folder_ + "/materials.json: ";
  const std::string models = folder_ + "/models.json: ";
  const std::string particles = folder_ + "/particles.json: ";
  GameObject& go = GameObject::create("Holder");
  struct Case {
    std::function<void()> make;
    std::string expected;
  };
  // Each expected text is looked for anywhere in the error. The Loop case gives just the ending,
  // so either name in the cycle may be reported. Indexes count from zero, which makes "Glas"
  // materials[1].
  const Case cases[] = {
      {[] { prefabs::material("Nope"); }, materials + "no material preset or built-in material named \"Nope\""},
      {[] { prefabs::material("Lost"); },
       materials + "Lost.base: names no material preset or built-in material (\"Nowhere\")"},
      {[] { prefabs::material("Loop"); }, "base: the bases form a loop"},
      {[] { prefabs::modelMesh("Nope"); }, models + "no model preset named \"Nope\""},
      {[] { prefabs::placeModel("Nope", nullptr, {}); }, models + "no model preset named \"Nope\""},
      {[] { prefabs::placeModel("Van", nullptr, {}); },
       models + "Van.materials[1]: names no material preset or built-in material (\"Glas\")"},
      {[&] { prefabs::addParticles(go, "Nope"); }, particles + "no particle effect preset named \"Nope\""},
      {[&] { prefabs::addParticles(go, "Orphan"); },
       particles + "Orphan.base: names no particle effect preset (\"Parent\")"},
      {[&] { prefabs::addParticles(go, "Spin"); }, particles + "Spin.base: the bases form a loop"},
  };
  for (const auto& c : cases) {
    const std::string err = testing_support::contentErrorOf(c.make);
    EXPECT_NE(err.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\", got: " << err;
  }
  // Checked after every case has run: names and materials must be resolved before an object or
  // component is created, or a failed call would leave a half-made one behind.
  EXPECT_EQ(GameObject::find("Nope"), nullptr) << "no object is made for an unknown model";
  EXPECT_EQ(GameObject::find("Van"), nullptr) << "nor for one with a broken material";
  EXPECT_EQ(go.getComponent<platform::ParticleSystem>(), nullptr) << "nor a particle system for an unknown effect";
}

TEST_F(PresetsTest, EachVehicleGetsItsOwnPaintOverSharedSlots) {
  const auto yellow = scenes::showroom::vehicleMaterials({1, 0.8f, 0, 1});
  const auto blue = scenes::showroom::vehicleMaterials({0, 0, 1, 1});
  ASSERT_EQ(yellow.size(), prefabs::modelMaterials("Bus").size());
  EXPECT_NE(yellow[0], blue[0]);
  EXPECT_EQ(yellow[0]->color, platform::Color(1, 0.8f, 0, 1));
  EXPECT_EQ(blue[0]->color, platform::Color(0, 0, 1, 1));
  // The paint differs from the "VehiclePaint" preset in colour, while its smoothness still comes
  // from there.
  EXPECT_FLOAT_EQ(yellow[0]->smoothness, prefabs::material("VehiclePaint")->smoothness);
  // Starts at 1 because slot 0 is the paint. The remaining slots must hold the very same material
  // for both vehicles, not equal copies.
  for (size_t i = 1; i < yellow.size(); ++i) EXPECT_EQ(yellow[i], blue[i]) << "slot " << i;
}

} // namespace
