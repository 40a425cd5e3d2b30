/*
 * A static front for the current Engine, which holds the scene registry and carries out the loads.
 * Names are first turned into build indices, so loading itself works by index alone.
 */
#include "platform/engine/scene_manager.h"

#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"

namespace engine {

// A callback given after completion runs inside this call; otherwise it is queued in completed_,
// in the order added.
void AsyncOperation::onCompleted(std::function<void()> fn) {
  if (done_)
    fn();
  else
    completed_.push_back(std::move(fn));
}

void SceneManager::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
  Engine::current().registerScene(buildIndex, std::move(name), std::move(builder));
}

bool SceneManager::hasScene(int buildIndex) { return Engine::current().sceneEntry(buildIndex) != nullptr; }

int SceneManager::buildIndexOf(std::string_view name) {
  const auto* e = Engine::current().sceneEntry(name);
  // -1 marks an unknown name, and both load functions that take a name test for a negative index.
  return e ? e->buildIndex : -1;
}

std::string SceneManager::nameOf(int buildIndex) {
  const auto* e = Engine::current().sceneEntry(buildIndex);
  // An unknown index gives an empty string and logs nothing here.
  return e ? e->name : std::string();
}

int SceneManager::sceneCountInBuildSettings() { return Engine::current().sceneCount(); }

void SceneManager::loadScene(int buildIndex, LoadSceneMode mode) { Engine::current().requestLoad(buildIndex, mode); }

void SceneManager::loadScene(std::string_view name, LoadSceneMode mode) {
  const int index = buildIndexOf(name);
  if (index < 0) {
    Log::error("Scene '" + std::string(name) + "' is not registered");
    // Returning here avoids passing -1 on to the engine after the name has already been reported.
    return;
  }
  loadScene(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex, LoadSceneMode mode) {
  return Engine::current().requestLoadAsync(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name, LoadSceneMode mode) {
  const int index = buildIndexOf(name);
  if (index < 0) Log::error("Scene '" + std::string(name) + "' is not registered");
  // Unlike loadScene, an unknown name still reaches the engine, as index -1, so the returned
  // operation is whatever the engine gives for that index.
  return Engine::current().requestLoadAsync(index, mode);
}

// Uses the default Single mode and the same request path as other loads, so the reload follows the
// same timing.
void SceneManager::reloadActiveScene() { loadScene(activeScene().buildIndex); }

SceneInfo SceneManager::activeScene() { return Engine::current().activeScene(); }

std::vector<SceneInfo> SceneManager::loadedScenes() { return Engine::current().loadedScenes(); }

bool SceneManager::isLoaded(int buildIndex) {
  // Checks the whole loaded list, so additively loaded scenes count as well as the active one.
  for (const auto& s : loadedScenes())
    if (s.buildIndex == buildIndex) return true;
  return false;
}

} // namespace engine
