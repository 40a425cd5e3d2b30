/*
 * Checks how scenes are swapped: immediate, additive and asynchronous loads, loads asked for in
 * the middle of a frame, and builders that fail. The fixture registers three scenes whose builders
 * each create one object with its own name, so a lookup by that name tells whether the scene's
 * content is present. A test then loads by index or name and compares the active scene, the
 * surviving objects and the log. The last test leaves scenes aside and instantiates templates
 * registered under a path.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

#include "support/engine_test.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Asks for a scene from inside its own update and looks at once whether the old scene's object can
// still be found. That is true as long as the load waits for the frame to finish.
struct Loader : Behaviour {
  void update() override {
    SceneManager::loadScene(2);
    stillHere = GameObject::find("MenuController") != nullptr;
  }
  // Static because the component sits on an object of scene 1 and is destroyed with it, so the
  // test could not read an instance field afterwards.
  static inline bool stillHere = false;
};

class ScenesTest : public EngineTest {
protected:
  // Registering only stores the builders; nothing exists until a test loads a scene.
  void SetUp() override {
    SceneManager::registerScene(1, "MainMenu", [] { GameObject::create("MenuController"); });
    SceneManager::registerScene(2, "Gameplay", [] { GameObject::create("GameController"); });
    SceneManager::registerScene(3, "City", [] { GameObject::create("CityRoads"); });
  }
};

TEST_F(ScenesTest, SingleLoadReplacesTheSceneButKeepsPersistentObjects) {
  SceneManager::loadScene(1);
  auto& orchestrator = GameObject::create("AdsOrchestrator");
  // The child is never marked itself. It has to survive because its parent does.
  GameObject::create("Child", &orchestrator.transform());
  dontDestroyOnLoad(orchestrator);
  // Taken before the load, since a Ref turns false once its object is destroyed, whereas a plain
  // pointer would be left dangling.
  Ref<GameObject> menu(GameObject::find("MenuController"));
  SceneManager::loadScene(2);
  EXPECT_FALSE(menu);
  EXPECT_NE(GameObject::find("GameController"), nullptr);
  EXPECT_NE(GameObject::find("AdsOrchestrator"), nullptr);
  EXPECT_NE(GameObject::find("AdsOrchestrator/Child"), nullptr);
  // Persistent objects belong to no registered scene, which shows as build index -1.
  EXPECT_EQ(orchestrator.sceneBuildIndex(), -1);
  EXPECT_EQ(SceneManager::activeScene().buildIndex, 2);
}

TEST_F(ScenesTest, AdditiveLoadKeepsTheActiveScene) {
  SceneManager::loadScene(2);
  SceneManager::loadScene(3, LoadSceneMode::Additive);
  EXPECT_EQ(SceneManager::activeScene().buildIndex, 2);
  EXPECT_TRUE(SceneManager::isLoaded(3));
  // The object belongs to the scene whose builder made it, although scene 2 stays active during
  // the additive load.
  EXPECT_EQ(GameObject::find("CityRoads")->sceneBuildIndex(), 3);
  EXPECT_EQ(GameObject::create("spawned").sceneBuildIndex(), 2) << "new objects join the active scene";
  // A single load clears the additively loaded scenes too, not just the active one.
  SceneManager::loadScene(1);
  EXPECT_EQ(GameObject::find("CityRoads"), nullptr);
  EXPECT_FALSE(SceneManager::isLoaded(3));
}

TEST_F(ScenesTest, AsynchronousLoadCompletesOnALaterFrameWithProgress) {
  SceneManager::loadScene(1);
  auto op = SceneManager::loadSceneAsync(2);
  EXPECT_FALSE(op->isDone());
  bool completed = false;
  op->onCompleted([&] { completed = true; });
  std::vector<float> progress;
  int frames = 0;
  // The limit of 100 frames turns a load that never finishes into a failed expectation instead of
  // a hanging test.
  while (!op->isDone() && frames < 100) {
    EXPECT_NE(GameObject::find("MenuController"), nullptr) << "the old scene keeps running";
    // Sampled before the frame runs, so the first entry is the progress at the time of the
    // request. The list must never decrease, though equal neighbours are allowed.
    progress.push_back(op->progress());
    eng().runFrame();
    ++frames;
  }
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(completed);
  // More than one frame must pass, so the load may not complete within the first frame after the
  // request.
  EXPECT_GT(frames, 1);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::activeScene().buildIndex, 2);
  EXPECT_EQ(GameObject::find("MenuController"), nullptr);
}

TEST_F(ScenesTest, LoadRequestedInsideAFrameHappensAtItsEnd) {
  SceneManager::loadScene(1);
  // The menu object is found straight after loadScene: outside a frame a load takes effect before
  // the call returns. The same call made by Loader during a frame is deferred.
  GameObject::find("MenuController")->addComponent<Loader>();
  frames(1);
  EXPECT_TRUE(Loader::stillHere);
  EXPECT_EQ(SceneManager::activeScene().buildIndex, 2);
}

TEST_F(ScenesTest, UnknownScenesAreLoggedAndLoadNothing) {
  LogCapture log;
  SceneManager::loadScene(1);
  SceneManager::loadScene(42);
  SceneManager::loadScene("Nowhere");
  auto op = SceneManager::loadSceneAsync(43);
  // A failed asynchronous request still returns an operation, already done, so code that waits on
  // it does not wait forever.
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::activeScene().buildIndex, 1);
  // One message for each bad request: index 42, the name "Nowhere" and index 43.
  EXPECT_EQ(log.count("is not registered"), 3);
  EXPECT_EQ(SceneManager::buildIndexOf("Gameplay"), 2);
  SceneManager::reloadActiveScene();
  EXPECT_EQ(SceneManager::activeScene().name, "MainMenu");
}

// A builder that throws part-way leaves nothing of its scene: no object of it wakes, starts or
// runs a frame, queued loads are dropped, and the engine keeps the error for the executable.
TEST_F(ScenesTest, ABuilderThatThrowsStopsTheLoadAndTheFrames) {
  // The order inside the builder matters: an object with a recorder and a queued load of scene 3
  // must both exist before the throw, so that the test can see both discarded.
  SceneManager::registerScene(4, "Broken", [this] {
    GameObject::create("HalfBuilt").addComponent<testing_support::Recorder>(journal, "half");
    SceneManager::loadScene(3);
    throw std::runtime_error("roads.json: nodes[2].position[0]: must be between -5000 and 5000 (is 1e+09)");
  });
  LogCapture log;
  SceneManager::loadScene(1);
  SceneManager::loadScene(4);
  EXPECT_EQ(log.count("Building scene Broken failed: roads.json: nodes[2].position[0]: must be between"), 1);
  ASSERT_TRUE(eng().sceneLoadFailure().has_value());
  EXPECT_EQ(eng().sceneLoadFailure()->name, "Broken");
  EXPECT_EQ(eng().sceneLoadFailure()->buildIndex, 4);
  EXPECT_EQ(eng().sceneLoadFailure()->error,
            "roads.json: nodes[2].position[0]: must be between -5000 and 5000 (is 1e+09)");
  EXPECT_EQ(GameObject::find("HalfBuilt"), nullptr);
  // The previous scene is gone as well; a failed build does not bring it back.
  EXPECT_EQ(GameObject::find("MenuController"), nullptr);
  EXPECT_FALSE(SceneManager::isLoaded(4));
  const auto frameCount = Time::frameCount();
  // Both helpers would normally advance the frame counter. After the failure it must stand still,
  // which also gives the queued scene 3 a chance to appear wrongly before the check for CityRoads.
  frames(3);
  seconds(1.0);
  EXPECT_EQ(Time::frameCount(), frameCount);
  EXPECT_EQ(GameObject::find("CityRoads"), nullptr);
  for (const char* hook : {"half:awake", "half:enable", "half:start", "half:update"})
    EXPECT_EQ(std::count(journal.begin(), journal.end(), hook), 0) << hook;
}

TEST_F(ScenesTest, TemplatesLoadedByPathKeepTheirPlacementOrTakeAGivenOne) {
  struct Wheel : Behaviour {
    bool hadParentInAwake = false;
    // Records whether the parent link was already in place when awake ran, so that components may
    // rely on their hierarchy there.
    void awake() override { hadParentInAwake = transform().parent() != nullptr; }
  };
  Resources::registerTemplate("VehiclePrefabs/veh1", makeTemplate("veh1", []() -> GameObject& {
                                auto& root = GameObject::create("veh1");
                                root.transform().setPosition({0, 1, 0});
                                auto& wheel = GameObject::create("Wheel", &root.transform());
                                wheel.addComponent<Wheel>();
                                return root;
                              }));
  TemplateRef t = Resources::loadTemplate("VehiclePrefabs/veh1");
  ASSERT_TRUE(t);
  auto& a = instantiate(*t);
  EXPECT_EQ(a.transform().position(), Vec3(0, 1, 0));
  EXPECT_TRUE(a.transform().find("Wheel")->gameObject().getComponent<Wheel>()->hadParentInAwake);
  // A given placement replaces the template's own instead of adding to it.
  auto& b = instantiate(*t, Vec3(5, 0, 5), quatFromEuler({0, 90, 0}));
  EXPECT_NEAR(b.transform().position().x, 5.0f, 1e-5f);
  EXPECT_NEAR(b.transform().eulerAngles().y, 90.0f, 1e-3f);
  auto& holder = GameObject::create("holder");
  holder.transform().setPosition({10, 0, 0});
  // With a parent, the template's placement counts as local: (0, 1, 0) under a holder at (10, 0,
  // 0) ends up at (10, 1, 0) in the world.
  auto& c = instantiate(*t, &holder.transform());
  EXPECT_NEAR(c.transform().position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(c.transform().position().y, 1.0f, 1e-5f);
  LogCapture log;
  EXPECT_FALSE(Resources::loadTemplate("VehiclePrefabs/veh99"));
  EXPECT_TRUE(log.contains("VehiclePrefabs/veh99"));
  // Still one path under the prefix: the failed lookup of veh99 added no entry.
  EXPECT_EQ(Resources::templatePaths("VehiclePrefabs/").size(), 1u);
}

} // namespace
