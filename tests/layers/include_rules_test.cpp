// The layer rule over the real source tree, and the rule itself on small examples.

#include <gtest/gtest.h>

#include "layers/include_rules.h"

namespace {

// Runs the include checker twice over: on the project's own tree, where one breach fails the
// build's tests, and on one-line examples that pin down the rule for each area. The tree test
// joins the violations into one report, so a single failure lists every file, line and rule. The
// examples go through the single-file check and need no files on disk.
TEST(IncludeRules, TheSourceTreeKeepsTheLayers) {
  const auto violations = layers::checkTree(BUSGAME_SOURCE_ROOT);
  std::string report;
  for (const auto& v : violations)
    report += v.file + ":" + std::to_string(v.line) + ": includes <" + v.include + ">: " + v.rule + "\n";
  EXPECT_TRUE(violations.empty()) << report;
}

TEST(IncludeRules, EachLayerBreachIsFoundWithItsLine) {
  struct Case {
    const char* file;
    const char* include;
    bool allowed;
  };
  // The same header can be allowed in one area and refused in another: the Bullet header is
  // refused under src/route/ and accepted under tests/platform/.
  const Case cases[] = {
      {"src/platform/engine/scene_manager.cpp", "#include \"core/level.h\"", false},
      {"src/platform/store/store.cpp", "#include \"content/json_reader.h\"", false},
      {"src/platform/presentation/gl_renderer.cpp", "#include <epoxy/gl.h>", true},
      {"src/core/level.cpp", "#include <SDL2/SDL.h>", false},
      {"src/route/checkpoint.cpp", "#include <btBulletDynamicsCommon.h>", false},
      {"src/services/ads.cpp", "  #  include <sqlite3.h>", false},
      {"src/modes/lobby.cpp", "#include <enet/enet.h>", false},
      {"src/driving/fuel.cpp", "#include \"scenes/gameplay_scene.h\"", false},
      {"src/core/level.cpp", "#include \"app/command_line.h\"", false},
      {"src/core/level.cpp", "#include \"platform/engine.h\"", true},
      {"src/content/level_records.cpp", "#include \"platform/engine.h\"", false},
      {"src/content/level_records.cpp", "#include \"core/level.h\"", false},
      {"src/content/level_records.cpp", "#include <nlohmann/json.hpp>", true},
      {"scenes/gameplay_hud.cpp", "#include <GL/gl.h>", false},
      {"scenes/gameplay_hud.cpp", "#include \"core/level.h\"", true},
      {"app/main.cpp", "#include <SDL2/SDL.h>", false},
      {"tests/scenes/hud_test.cpp", "#include <BulletDynamics/Vehicle/btRaycastVehicle.h>", false},
      {"tests/platform/physics/physics_test.cpp", "#include <btBulletDynamicsCommon.h>", true},
      {"src/core/level.cpp", "// #include <SDL2/SDL.h> is not an include", true},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("// first line\n") + c.include + "\n";
    const auto found = layers::checkFile(c.file, text);
    if (c.allowed) {
      EXPECT_TRUE(found.empty()) << c.file << ": " << c.include;
    } else {
      // This must stop the test on a wrong count, because found[0] is read next.
      ASSERT_EQ(found.size(), 1u) << c.file << ": " << c.include;
      EXPECT_EQ(found[0].line, 2) << c.file;
      EXPECT_EQ(found[0].file, c.file);
    }
  }
}

} // namespace
