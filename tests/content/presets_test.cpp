/*
 * Checks the preset loader twice over: on the shipped presets folder, and on small temporary
 * folders that a test spoils or varies by one file. presetFolder writes three files and returns
 * their folder, and errorOf loads such a folder and gives back the error text, which is empty when
 * the load succeeds. A test that builds a folder also removes it, and most do so straight after
 * the load, so a failing check leaves nothing behind. The folder's path stays useful after that,
 * because an error message has to start with it.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

#include "content/json_reader.h"
#include "content/presets.h"
#include "support/content_files.h"

namespace {

namespace fs = std::filesystem;

// A preset folder of three small valid files, one of them replaced.
std::string presetFolder(const std::string& file, const std::string& text) {
  // The counter separates folders made by one process and the process id separates test processes
  // running side by side, so two calls do not write into the same folder.
  static int serial = 0;
  const fs::path dir =
      fs::temp_directory_path() / ("busgame-presets-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  fs::create_directories(dir);
  // Crate takes its material from the first file. A test that replaces models.json can name Paint
  // as well, since materials.json then stays as it is here.
  std::map<std::string, std::string> files = {
      {"materials.json", R"({"Paint": {"color": [1, 0, 0]}})"},
      {"models.json", R"({"Crate": {"materials": ["Paint"], "parts": [{"shape": "box"}]}})"},
      {"particles.json", R"({"Puff": {"emissionRate": 5}})"},
  };
  // An empty text leaves the file out altogether instead of writing an empty one. The last broken
  // case uses this to reach "cannot be opened".
  if (text.empty())
    files.erase(file);
  else
    files[file] = text;
  // Each stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the loader opens the file.
  for (const auto& [name, body] : files) std::ofstream(dir / name) << body;
  return dir.string();
}

// Gives "" when nothing is thrown, which the valid folder at the end of the broken cases relies
// on.
std::string errorOf(const std::string& folder) {
  return testing_support::contentErrorOf([&] { content::loadPresets(folder); });
}

TEST(PresetsTest, TheShippedPresetsLoadAndEveryPartUsesOneOfItsModelsMaterials) {
  const content::PresetLibrary lib = content::loadPresets(content::contentPath("presets"));
  EXPECT_FALSE(lib.materials.empty());
  EXPECT_FALSE(lib.particles.empty());
  ASSERT_FALSE(lib.models.empty());
  for (const auto& [name, model] : lib.models)
    for (const auto& part : model.parts) {
      // Fatal, because the next line would read past the end of the model's materials if the index
      // were too large.
      ASSERT_LT(part.materialIndex, static_cast<int>(model.materials.size())) << name << " " << part.name;
      EXPECT_EQ(model.materials[static_cast<size_t>(part.materialIndex)], part.material) << name << " " << part.name;
    }
}

// Glass is listed by the model but has no entry in materials.json, and the folder still has to
// load.
TEST(PresetsTest, ASettingLeftOutStaysUnsetAndAPartWithoutMaterialTakesTheFirst) {
  const std::string folder =
      presetFolder("models.json",
                   R"({"Sign": {"materials": ["Paint", "Glass"], "parts": [{"shape": "wedge", "rotation": [0, 90, 0]},)"
                   R"({"shape": "quad", "position": [1, 2, 3], "scale": [4, 5, 6], "material": "Glass"}]}})");
  const content::PresetLibrary lib = content::loadPresets(folder);
  fs::remove_all(folder);
  const content::ModelPreset& sign = lib.models.at("Sign");
  ASSERT_EQ(sign.parts.size(), 2u);
  EXPECT_EQ(sign.parts[0].shape, content::PartShape::Wedge);
  // The wedge names no material and gets index 0, while the quad's "Glass" is looked up in the
  // model's own list and found at index 1.
  EXPECT_EQ(sign.parts[0].materialIndex, 0);
  // A position left out is the origin and a scale left out is 1 on each axis, so the part keeps
  // its natural size.
  EXPECT_EQ(sign.parts[0].position, (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(sign.parts[0].rotation, (std::array<float, 3>{0, 90, 0}));
  EXPECT_EQ(sign.parts[0].scale, (std::array<float, 3>{1, 1, 1}));
  EXPECT_EQ(sign.parts[1].shape, content::PartShape::Quad);
  EXPECT_EQ(sign.parts[1].materialIndex, 1);
  EXPECT_EQ(sign.parts[1].position, (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(sign.parts[1].scale, (std::array<float, 3>{4, 5, 6}));
  const content::MaterialPreset& paint = lib.materials.at("Paint");
  EXPECT_EQ(paint.color, (content::Rgba{1, 0, 0, 1})) << "three numbers make an opaque colour";
  // These convert to false while the file gives them no value, so one expression covers all four.
  EXPECT_FALSE(paint.smoothness || paint.transparent || paint.base || paint.shader);
  const content::ParticlePreset& puff = lib.particles.at("Puff");
  EXPECT_EQ(puff.emissionRate, 5.0f);
  EXPECT_FALSE(puff.startSpeed || puff.loop || puff.startColor || puff.maxParticles);
}

TEST(PresetsTest, BrokenPresetsNameTheFileAndTheJsonPath) {
  struct Case {
    std::string file, text, expected;
  };
  // Each row spoils one file and leaves the other two valid, so the error has to come from the
  // named file. The expected text is a fragment holding the JSON path: in [1, 0, 2] the third
  // number is out of range, so the path ends in color[2].
  const Case cases[] = {
      {"materials.json", "[]", "(top): must be an object"},
      {"materials.json", R"({"A": {"colour": [1, 0, 0]}})", "A.colour: is not a field of a material"},
      {"materials.json", R"({"A": {"color": [1, 0]}})", "A.color: must be a colour"},
      {"materials.json", R"({"A": {"color": [1, 0, 2]}})", "A.color[2]: must be between 0 and 1"},
      {"materials.json", R"({"A": {"emission": 2}})", "A.emission: must be between 0 and 1"},
      {"materials.json", R"({"A": {"textureScale": [1, 1, 1]}})", "A.textureScale: must be an array of two numbers"},
      {"models.json", R"({"M": {"materials": ["Paint"]}})", "M.parts: is missing"},
      {"models.json", R"({"M": {"materials": ["Paint"], "parts": []}})", "M.parts: must hold at least one model part"},
      {"models.json", R"({"M": {"materials": [], "parts": [{"shape": "box"}]}})",
       "M.materials: must name at least one material"},
      {"models.json", R"({"M": {"materials": ["Paint"], "parts": [{"shape": "cube"}]}})",
       "M.parts[0].shape: is not a shape (\"cube\""},
      {"models.json",
       R"({"M": {"materials": ["Paint"], "parts": [{"shape": "box"}, {"shape": "box", "material": "B"}]}})",
       "M.parts[1].material: is not one of the model's materials (\"B\")"},
      {"models.json", R"({"M": {"materials": ["Paint"], "parts": [{"shape": "box", "scale": [1, 1]}]}})",
       "M.parts[0].scale: must be an array of three numbers"},
      {"models.json", R"({"M": {"materials": ["Paint"], "parts": [{"shape": "box", "Position": [1, 1, 1]}]}})",
       "M.parts[0].Position: is not a field of a model part (did you mean \"position\"?)"},
      {"particles.json", R"({"P": {"startSize": -1}})", "P.startSize: must be between 0 and 1000"},
      {"particles.json", R"({"P": {"loop": "yes"}})", "P.loop: must be true or false"},
      {"particles.json", R"({"P": {"maxParticles": 1.5}})", "P.maxParticles: must be a whole number"},
      {"particles.json", R"({"P": {"gravity": [0, "down", 0]}})", "P.gravity[1]: must be a number"},
      {"particles.json", "", "cannot be opened"},
  };
  for (const auto& c : cases) {
    const std::string folder = presetFolder(c.file, c.text);
    const std::string err = errorOf(folder);
    fs::remove_all(folder);
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a prefix test. It also fails when the load raised no error, as err is then empty.
    EXPECT_EQ(err.rfind(folder + "/" + c.file + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\", got: " << err;
  }
  // The counterpart to the rows above: the same kind of folder with a minimal valid model loads,
  // so those rows fail through their own mistake and not through the set-up.
  const std::string good =
      presetFolder("models.json", R"({"M": {"materials": ["Paint"], "parts": [{"shape": "box"}]}})");
  EXPECT_EQ(errorOf(good), "");
  fs::remove_all(good);
}

} // namespace
