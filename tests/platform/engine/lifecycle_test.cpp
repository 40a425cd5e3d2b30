/*
 * Pins down when objects and behaviours are created, enabled, started, updated and destroyed, and
 * how they are found. Most tests attach Recorder components, which write each hook to the
 * fixture's journal as "name:hook", then step frames and compare the entries in order. Some hooks
 * run inside the call that causes them, such as setActive, while start and the end of a destroyed
 * object wait for a frame, so where a test steps a frame is part of what it checks.
 */
#include <gtest/gtest.h>

#include "support/engine_test.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::entriesOf;
using testing_support::Recorder;
using Journal = std::vector<std::string>;

namespace {

// The first instance to wake claims the static pointer; a later one destroys its own object and
// leaves the pointer alone.
struct Singleton : Behaviour {
  static inline Singleton* instance = nullptr;
  void awake() override {
    if (instance && instance != this) {
      destroy(&gameObject());
      return;
    }
    instance = this;
  }
  void onDestroy() override {
    // A duplicate gets this hook too. Without the comparison its end would clear the pointer to
    // the instance that survives.
    if (instance == this) instance = nullptr;
  }
};

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, SceneLoadRunsEveryCreationBeforeAnyFirstFrame) {
  Journal& j = journal;
  SceneManager::registerScene(2, "Gameplay", [&] {
    GameObject::create("A").addComponent<Recorder>(j, "A");
    GameObject::create("B").addComponent<Recorder>(j, "B");
    auto& hidden = GameObject::create("C");
    hidden.addComponent<Recorder>(j, "C");
    // C is switched off only after its component was added. It still gets no awake, because
    // creation hooks wait until the whole scene function has returned.
    hidden.setActive(false);
  });
  SceneManager::loadScene(2);
  EXPECT_EQ(j, (Journal{"A:awake", "A:enable", "B:awake", "B:enable"})) << "inactive C is not created";
  frames(1);
  // Entries 0 to 3 are the creation hooks checked above, so 4 to 7 are the first of the frame:
  // both starts come before either fixed step.
  const Journal firstFrame(j.begin() + 4, j.begin() + 8);
  EXPECT_EQ(firstFrame, (Journal{"A:start", "B:start", "A:fixed", "B:fixed"}));
  EXPECT_EQ(SceneManager::activeScene().buildIndex, 2);
  EXPECT_EQ(SceneManager::activeScene().name, "Gameplay");
}

TEST_F(LifecycleTest, SettingsFilledAfterAddComponentAreSeenByCreationInABuild) {
  struct Settings : Behaviour {
    int value = 0;
    int seenInAwake = -1;
    void awake() override { seenInAwake = value; }
  };
  Ref<Settings> s;
  SceneManager::registerScene(1, "Menu", [&] {
    auto& c = GameObject::create("holder").addComponent<Settings>();
    // Set after addComponent has returned. If awake ran inside that call, as it does outside a
    // scene build, seenInAwake would be 0 instead of 7.
    c.value = 7;
    s = c;
  });
  SceneManager::loadScene(1);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->seenInAwake, 7);
}

TEST_F(LifecycleTest, ObjectActivatedLaterGetsCreationAndStartThen) {
  Journal& j = journal;
  auto& g = GameObject::create("late");
  // Switched off before the component is added, so adding it runs no hooks and the journal stays
  // empty for three frames.
  g.setActive(false);
  g.addComponent<Recorder>(j, "L");
  frames(3);
  EXPECT_TRUE(j.empty());
  g.setActive(true);
  // No frame has been stepped since setActive, so awake and enable ran inside that call; only
  // start waits for the next frame.
  EXPECT_EQ(j, (Journal{"L:awake", "L:enable"}));
  frames(1);
  EXPECT_EQ(entriesOf(j, "L:")[2], "L:start");
  EXPECT_EQ(entriesOf(j, "L:").back(), "L:late");
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
  Journal& j = journal;
  auto& spawner = GameObject::create("spawner");
  auto& rec = spawner.addComponent<Recorder>(j, "S");
  bool spawned = false;
  rec.onUpdate = [&] {
    // The update hook runs every frame, and a second child would add its own N entries to the ones
    // checked below.
    if (spawned) return;
    spawned = true;
    GameObject::create("child").addComponent<Recorder>(j, "N");
  };
  frames(1);
  // Created at once, but no start and no update in the frame it was made in.
  EXPECT_EQ(entriesOf(j, "N:"), (Journal{"N:awake", "N:enable"}));
  frames(1);
  const Journal n = entriesOf(j, "N:");
  // Entries up to index 4 are read below; later hooks of the same frame may follow them.
  ASSERT_GE(n.size(), 5u);
  EXPECT_EQ(n[2], "N:start");
  EXPECT_EQ(n[3], "N:fixed");
  EXPECT_EQ(n[4], "N:update");
}

TEST_F(LifecycleTest, EnableDisableAndActiveInHierarchy) {
  Journal& j = journal;
  auto& parent = GameObject::create("parent");
  auto& child = GameObject::create("child", &parent.transform());
  auto& rec = child.addComponent<Recorder>(j, "C");
  // Uses up the child's start before the journal is cleared, so a start seen later in this test
  // would be a second one.
  frames(1);
  j.clear();
  parent.setActive(false);
  // The child's own flag is untouched; it is inactive only through its parent.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_FALSE(rec.isActiveAndEnabled());
  EXPECT_EQ(j, (Journal{"C:disable"}));
  // Already inactive through the parent, so switching the behaviour off adds no second disable
  // entry.
  rec.setEnabled(false);
  parent.setActive(true);
  EXPECT_EQ(j, (Journal{"C:disable"})) << "a disabled behaviour is not enabled by its object";
  rec.setEnabled(true);
  EXPECT_EQ(j.back(), "C:enable");
  j.clear();
  frames(1);
  EXPECT_EQ(entriesOf(j, "C:start"), Journal{}) << "start runs once per life";
  // Reparenting under an inactive object disables.
  auto& off = GameObject::create("off");
  off.setActive(false);
  // The child and its behaviour are both still switched on. The new parent alone turns them off,
  // and at once, without a frame.
  child.transform().setParent(&off.transform());
  EXPECT_EQ(j.back(), "C:disable");
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoStartUntilEnabled) {
  Journal& j = journal;
  auto& g = GameObject::create("g");
  auto& rec = g.addComponent<Recorder>(j, "R");
  // Outside a scene build addComponent runs awake and enable before returning, so both are in the
  // journal ahead of this disable.
  rec.setEnabled(false);
  frames(2);
  EXPECT_EQ(j, (Journal{"R:awake", "R:enable", "R:disable"}));
  rec.setEnabled(true);
  frames(1);
  EXPECT_EQ(entriesOf(j, "R:start").size(), 1u);
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestroyAtTheEndOfTheFrame) {
  Journal& j = journal;
  auto& parent = GameObject::create("parent");
  auto& child = GameObject::create("child", &parent.transform());
  auto& rec = child.addComponent<Recorder>(j, "C");
  Ref<GameObject> parentRef(parent);
  Ref<GameObject> childRef(child);
  Ref<Recorder> recRef(rec);
  Ref<Transform> transformRef(child.transform());
  frames(1);
  // Destroying the parent also takes the child, its recorder and its transform, so all four
  // handles must read empty afterwards though only one object was named.
  destroy(&parent);
  EXPECT_TRUE(parentRef) << "destruction waits for the end of the frame";
  EXPECT_TRUE(parent.destroyPending());
  frames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recRef);
  EXPECT_FALSE(transformRef);
  EXPECT_EQ(recRef.get(), nullptr);
  const Journal c = entriesOf(j, "C:");
  // Only the last two entries are compared, which leaves out whatever the final frame recorded
  // before the destruction.
  EXPECT_EQ(Journal(c.end() - 2, c.end()), (Journal{"C:disable", "C:destroy"}));
  EXPECT_EQ(GameObject::find("child"), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterDelayAndDestroyComponent) {
  Journal& j = journal;
  auto& g = GameObject::create("g");
  auto& rec = g.addComponent<Recorder>(j, "R");
  Ref<Recorder> recRef(rec);
  Ref<GameObject> gRef(g);
  // Destroys the component alone; its object stays alive and can still be queried.
  destroy(&rec);
  frames(1);
  EXPECT_FALSE(recRef);
  EXPECT_TRUE(gRef);
  EXPECT_EQ(g.getComponent<Recorder>(), nullptr);
  // Of the one second, 0.9 passes at normal speed. The five seconds at time scale zero add
  // nothing, and the last 0.2 brings the scaled total to about 1.1, past the delay.
  destroy(&g, 1.0f);
  seconds(0.9);
  EXPECT_TRUE(gRef);
  Time::setTimeScale(0.0f);
  seconds(5);
  EXPECT_TRUE(gRef) << "a delayed destroy waits on scaled time";
  Time::setTimeScale(1.0f);
  seconds(0.2);
  EXPECT_FALSE(gRef);
}

TEST_F(LifecycleTest, DestroyImmediateEmptiesHandlesAtOnce) {
  auto& g = GameObject::create("g");
  Ref<GameObject> r(g);
  // No frame is stepped before the check, unlike with destroy, which leaves handles valid until
  // the end of the frame.
  destroyImmediate(&g);
  EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, SingletonDestroyingItselfInCreationIsSafe) {
  SceneManager::registerScene(0, "Boot", [] {
    GameObject::create("first").addComponent<Singleton>();
    GameObject::create("second").addComponent<Singleton>();
  });
  SceneManager::loadScene(0);
  // The duplicate asked for its destruction inside awake, and that takes effect only when a frame
  // ends.
  frames(1);
  EXPECT_NE(GameObject::find("first"), nullptr);
  EXPECT_EQ(GameObject::find("second"), nullptr);
  EXPECT_EQ(Singleton::instance, GameObject::find("first")->getComponent<Singleton>());
  // The static pointer outlives the test, so it is cleared here for whichever test uses the type
  // next.
  Singleton::instance = nullptr;
}

TEST_F(LifecycleTest, ComponentQueriesAndFinds) {
  struct Marker : Behaviour {};
  struct Other : Behaviour {};
  auto& root = GameObject::create("root");
  auto& mid = GameObject::create("mid", &root.transform());
  auto& leaf = GameObject::create("leaf", &mid.transform());
  auto& m = mid.addComponent<Marker>();
  leaf.setTag("Player");
  EXPECT_EQ(root.getComponentInChildren<Marker>(), &m);
  EXPECT_EQ(leaf.getComponentInParent<Marker>(), &m);
  EXPECT_EQ(leaf.getComponent<Marker>(), nullptr);
  EXPECT_EQ(GameObject::findWithTag("Player"), &leaf);
  EXPECT_TRUE(leaf.compareTag("Player"));
  // Also makes the leaf inactive through its parent, so the tag search no longer finds it.
  // Searches among children skip inactive objects unless passed true.
  mid.setActive(false);
  EXPECT_EQ(root.getComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Marker>(true), &m);
  EXPECT_EQ(GameObject::findWithTag("Player"), nullptr);
  EXPECT_EQ(root.getComponentsInChildren<Other>(true).size(), 0u);
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  Journal& j = journal;
  auto& bad = GameObject::create("bad").addComponent<Recorder>(j, "B");
  bad.onUpdate = [] { throw std::runtime_error("boom"); };
  // Created after the throwing object, so its update shows that the frame carried on past the
  // exception.
  GameObject::create("good").addComponent<Recorder>(j, "G");
  frames(1);
  EXPECT_TRUE(log.contains("boom"));
  EXPECT_EQ(entriesOf(j, "G:update").size(), 1u);
}

} // namespace

namespace {

struct Mission : engine::Behaviour {};

class FindTest : public testing_support::EngineTest {};

TEST_F(FindTest, FindObjectOfTypeAndStableIdentity) {
  auto build = [] {
    auto& root = engine::GameObject::create("Missions");
    engine::GameObject::create("Race", &root.transform()).addComponent<Mission>();
    auto& hidden = engine::GameObject::create("Drift", &root.transform());
    hidden.addComponent<Mission>();
    // Hidden after its component was added: plain searches find one Mission, and those passed true
    // find two.
    hidden.setActive(false);
    return &root;
  };
  engine::SceneManager::registerScene(2, "Gameplay", [&] { build(); });
  engine::SceneManager::loadScene(2);
  EXPECT_EQ(engine::findObjectOfType<Mission>()->gameObject().name(), "Race");
  EXPECT_EQ(engine::findObjectsOfType<Mission>().size(), 1u);
  EXPECT_EQ(engine::findObjectsOfType<Mission>(true).size(), 2u);
  const int raceId = engine::GameObject::find("Missions/Race")->stableId();
  // Race was created first, so index 1 is Drift. The search has to include inactive objects to
  // reach it.
  const int driftId = engine::findObjectsOfType<Mission>(true)[1]->gameObject().stableId();
  EXPECT_NE(raceId, driftId);
  // The same content built again (a reload) names the same object with the same number.
  engine::SceneManager::loadScene(2);
  EXPECT_EQ(engine::GameObject::find("Missions/Race")->stableId(), raceId);
}

} // namespace
