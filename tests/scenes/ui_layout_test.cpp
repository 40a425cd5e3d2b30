// Layouts built into widgets: the real gameplay scenes and the showroom find every widget
// their code looks up; a missing path, a widget of another kind or a wrong field fails the
// scene build with the file and the path; templates build fresh rows.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "content/ui_layout.h"
#include "core/game_controller_script.h"
#include "core/mts.h"
#include "platform/ui.h"
#include "scenes/prefabs/ui_layout.h"
#include "scenes/showroom_scene.h"
#include "support/content_files.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

// The tests load a scene, either a real gameplay scene, the showroom or a small probe whose
// builder is a lambda, and then look at what came of it. A builder that fails does not throw into
// the test: the failure is written to the log, so the helper captures the log and hands the line
// back for comparison. The row test builds its layout directly instead, so there the error reaches
// the test as an exception.
class UiLayoutSceneTest : public testing_support::GameplaySceneFixture {
protected:
  // Loads a scene whose builder runs `build`; returns what the build logged.
  std::string buildFails(const std::function<void()>& build) {
    // Capturing starts before the load, because the failure is logged while the scene is being
    // built.
    LogCapture log;
    SceneManager::registerScene(kProbeScene, "Probe", build);
    SceneManager::loadScene(kProbeScene);
    frames(1);
    // A match at position 0 means the line begins with this prefix. A build that succeeds yields
    // an empty string, which can't equal the messages the tests expect.
    for (const auto& line : log.lines())
      if (line.text.rfind("Building scene Probe failed: ", 0) == 0) return line.text;
    return "";
  }
  // One index serves all probe scenes: a test may call the helper several times, and each call
  // registers its own builder under it before loading.
  static constexpr int kProbeScene = 77;
};

TEST_F(UiLayoutSceneTest, TheGameplayScenesAndTheShowroomFindEveryWidgetTheyLookUp) {
  // One capture spans the gameplay scenes and the showroom, so a failure line from an earlier
  // scene also trips the later checks.
  LogCapture log;
  for (int scene : {MTS::GAMESCENE_INDEX, MTS::OPTIMIZEDGAMESCENE_INDEX}) {
    GameControllerScript& gc = play(0, scene);
    EXPECT_FALSE(log.contains("Building scene")) << "scene " << scene;
    // What the HUD and its dialogues hand to the level flow.
    for (const Ref<GameObject>* o :
         {&gc.hudPanel, &gc.topBottomBar, &gc.pauseDialogue, &gc.levelClearDialogue, &gc.gameOverDialogue,
          &gc.loadingScreen, &gc.NoInternetCanvas, &gc.doubleRewardButton, &gc.reverseIndication, &gc.minimap,
          &gc.parkingBar, &gc.timerObj, &gc.soundOn, &gc.vibOff, &gc.leftIndImage, &gc.fullLightImage})
      EXPECT_TRUE(*o) << "scene " << scene;
    EXPECT_TRUE(gc.levelNumber && gc.levelClearScore && gc.timeScaleText && gc.parkingBarFill);
    EXPECT_NE(gc.levelClearDialogue->transform().find("Results"), nullptr);
  }
  SceneManager::loadScene(scenes::kShowroomScene);
  frames(1);
  EXPECT_FALSE(log.contains("Building scene"));
  EXPECT_NE(GameObject::find("HUD/LevelList/Content/Level7"), nullptr);
}

TEST_F(UiLayoutSceneTest, AMissingPathOrAnotherKindFailsTheBuildWithTheFileAndPath) {
  // The last letter of the path is left off on purpose. The message must repeat the path as it was
  // asked for, so that a typo can be found from the log.
  EXPECT_EQ(buildFails([] {
              const auto ui = scenes::UiLayout::build("ui/gameplay_dialogues.json");
              ui.get<platform::Button>("PauseDialogue/Card/Resum");
            }),
            "Building scene Probe failed: ui/gameplay_dialogues.json: PauseDialogue/Card/Resum: is not a widget of "
            "this layout");
  // This path does exist, so the message names the kind found there and the component that was
  // asked for.
  EXPECT_EQ(buildFails([] {
              const auto ui = scenes::UiLayout::build("ui/gameplay_dialogues.json");
              ui.get<platform::Slider>("PauseDialogue/Card/Resume");
            }),
            "Building scene Probe failed: ui/gameplay_dialogues.json: PauseDialogue/Card/Resume: is a button widget, "
            "which has no Slider");
  EXPECT_EQ(buildFails([] {
              const auto ui = scenes::UiLayout::build("ui/gameplay_dialogues.json");
              ui.templateOf("Row");
            }),
            "Building scene Probe failed: ui/gameplay_dialogues.json: Row: is not a template of this layout");
  // A layout without a canvas needs a parent, and one with a canvas makes its own.
  EXPECT_NE(buildFails([] {
              scenes::UiLayout::build("ui/gameplay_distance.json");
            }).find("ui/gameplay_distance.json: (top): names no canvas to build under"),
            std::string::npos);
}

TEST_F(UiLayoutSceneTest, AWrongFieldFailsTheBuildWithTheFileAndPath) {
  // The reader gets the real path to open and a separate name to report, which keeps the temporary
  // location out of the expected message.
  const std::string path =
      testing_support::writeContentFile("ui-scene.json", R"({"canvas": {"name": "Broken"}, "widgets": [
    {"name": "Card", "kind": "image", "children": [{"name": "Title", "kind": "text", "fontSize": "large"}]}]})");
  // Reading and building both run inside the builder, so the error ends up in the scene's log line
  // whichever step raises it.
  EXPECT_EQ(buildFails([&] {
              scenes::UiLayout::build(
                  std::make_shared<const content::UiLayoutFile>(content::readUiLayout(path, "ui/broken.json")),
                  nullptr);
            }),
            R"(Building scene Probe failed: ui/broken.json: Card/Title: "fontSize" must be a number)");
}

TEST_F(UiLayoutSceneTest, TemplatesBuildFreshRowsWithTheirParts) {
  const auto ui = scenes::UiLayout::build("ui/gameplay_hud.json");
  const TemplateRef row = ui.templateOf("PassengerMsg");
  Transform& list = ui.object("HudPanel/ChatPanel/Messages").transform();
  GameObject& a = instantiate(*row, &list);
  GameObject& b = instantiate(*row, &list);
  EXPECT_NE(&a, &b);
  EXPECT_EQ(list.childCount(), 2);
  // Writing to one row and finding the other still empty shows that the rows share no widgets.
  ui.part<platform::Text>(a, "Text").setText("first");
  EXPECT_EQ(ui.part<platform::Text>(b, "Text").text, "");
  EXPECT_EQ(a.transform().child(0)->gameObject().name(), "Picture") << "child 0 is the sender's picture";
  EXPECT_EQ(ui.color("driverRow"), (platform::Color{0.2f, 0.42f, 0.25f, 0.9f}));
  // The part exists but is a text, so asking for a button must throw rather than return nothing.
  EXPECT_THROW(ui.part<platform::Button>(a, "Text"), content::ContentError);
}

} // namespace
