// The store in the running engine: writes go to the writer thread at the end of their frame, and
// are on disk before a scene is unloaded and when the game quits.

#include <functional>
#include <gtest/gtest.h>

#include "platform/preference_store.h"
#include "platform/store/sqlite_probe.h"
#include "platform/store/temp_folder.h"
#include "support/engine_test.h"

namespace {

using platform::GamePreferences;
using platform::PreferenceStore;
using store_testing::SqliteProbe;
using store_testing::TempFolder;

// Lets a test run its own code inside an object's update and destruction, so that it can write
// preferences at exact points of a frame and look at the file from there. The store belongs to the
// running engine, and a separate SQLite probe shows what has really reached the disk. Ordinary
// frame ends only hand writes to the writer thread, so tests call flush() before probing. Scene
// changes and quitting must commit without that help.
struct Hooks : engine::Behaviour {
  std::function<void()> onUpdate, onDestroyed;
  void update() override {
    if (onUpdate) onUpdate();
  }
  void onDestroy() override {
    if (onDestroyed) onDestroyed();
  }
};

class FrameCommit : public testing_support::EngineTest {
protected:
  TempFolder folder;
  std::filesystem::path file = folder / "preferences.db";
  // The members depend on their order: the store needs the path, and the probe opens the file
  // after the store has been opened on it.
  PreferenceStore& store = GamePreferences::open(eng(), file);
  SqliteProbe probe{file};
};

TEST_F(FrameCommit, TheGameReachesTheOpenedStoreAsTheInstance) {
  EXPECT_EQ(&PreferenceStore::instance(), &store);
  EXPECT_EQ(&GamePreferences::open(eng(), file), &store) << "one store per engine";
}

TEST_F(FrameCommit, AFramesWritesAreOnDiskWhenItEnds) {
  auto& hooks = engine::GameObject::create("Writer").addComponent<Hooks>();
  int frame = 0;
  hooks.onUpdate = [&] {
    ++frame;
    PreferenceStore::instance().setInt("Cash", frame * 10);
    // Seen at once inside the frame, not yet on disk.
    EXPECT_EQ(PreferenceStore::instance().getInt("Cash"), frame * 10);
    // A failure here would mean that setInt writes straight through and no longer waits for the
    // frame's end.
    EXPECT_NE(probe.intValue("Cash"), frame * 10);
  };
  frames(1);
  store.flush(); // the writer thread commits in the background
  EXPECT_EQ(probe.intValue("Cash"), 10);
  frames(2);
  store.flush();
  // One frame and then two more make three updates, so the last value is 3 * 10.
  EXPECT_EQ(probe.intValue("Cash"), 30);
  EXPECT_EQ(store.pendingChanges(), 0u);
}

TEST_F(FrameCommit, ASceneChangeCommitsBeforeTheOldSceneGoes) {
  engine::SceneManager::registerScene(0, "Menu", [] {});
  engine::SceneManager::registerScene(1, "Gameplay", [] {});
  engine::SceneManager::loadScene(0);
  auto& hooks = engine::GameObject::create("MenuController").addComponent<Hooks>();
  // Starts empty, so the comparison with 4 also fails if the destroy callback never runs.
  std::optional<long long> onDiskWhenDestroyed;
  hooks.onUpdate = [&] {
    PreferenceStore::instance().setInt("SelectedLevel", 4);
    engine::SceneManager::loadScene(1);
  };
  hooks.onDestroyed = [&] {
    // No flush comes before this read: the scene change itself has to wait for the commit. The
    // LoadLevel write below comes after that commit and depends on the frame's end.
    onDiskWhenDestroyed = probe.intValue("SelectedLevel");
    PreferenceStore::instance().setInt("LoadLevel", 4);
  };
  frames(1);
  store.flush();
  EXPECT_EQ(onDiskWhenDestroyed, 4);
  EXPECT_EQ(probe.intValue("LoadLevel"), 4) << "written while the old scene went, saved at the frame's end";
}

TEST_F(FrameCommit, QuittingSavesEverythingIncludingWritesMadeWhileObjectsAreDestroyed) {
  auto& hooks = engine::GameObject::create("LevelController").addComponent<Hooks>();
  std::optional<long long> onDiskWhenDestroyed;
  hooks.onDestroyed = [&] {
    onDiskWhenDestroyed = probe.intValue("Cash");
    PreferenceStore::instance().setInt("Score", 12);
  };
  store.setInt("Cash", 90); // between frames: no end of frame before the quit
  // Destroying the engine is the quit. The probe has its own connection and can still read the
  // file afterwards.
  engine_.reset();
  EXPECT_EQ(onDiskWhenDestroyed, 90) << "committed before the objects go";
  // Score is written after the first commit of the quit, so a second save has to follow the
  // destruction of the objects.
  EXPECT_EQ(probe.intValue("Score"), 12);
  EXPECT_NE(&PreferenceStore::instance(), &store) << "the closed store is no longer the instance";
}

// FrameCommit opens a store at a path of its own, and an engine has just one store, so this test
// needs a fixture that has not opened any.
class DataFolder : public testing_support::EngineTest {};

TEST_F(DataFolder, TheStoreFileLivesInTheApplicationsDataFolder) {
  TempFolder folder;
  const std::string before = engine::Application::dataPath();
  engine::Application::setDataPath((folder / "busgame").string());
  PreferenceStore& store = GamePreferences::open(eng());
  // The path is global to the application, so it is put back for other tests. The store has
  // already taken its location and stays there.
  engine::Application::setDataPath(before);
  EXPECT_EQ(store.file(), folder / "busgame" / "preferences.db");
  store.setInt("Cash", 5);
  frames(1);
  store.flush();
  EXPECT_EQ(SqliteProbe(folder / "busgame" / "preferences.db").intValue("Cash"), 5);
}

} // namespace
