#pragma once
// Scenes by build index: a registry of builders, single, additive and asynchronous loads.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LoadSceneMode { Single, Additive };

// The builder creates the scene's objects (GameObject::create puts them into the scene being
// built). The creation steps of all active objects run after the builder returns.
using SceneBuilder = std::function<void()>;

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
  bool valid() const { return buildIndex >= 0; }
};

// Progress of an asynchronous load; the load completes on a later frame.
class AsyncOperation {
public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  int buildIndex() const { return buildIndex_; }
  // Runs once the scene is active (at once if it already is).
  void onCompleted(std::function<void()> fn);

private:
  friend class Engine;
  int buildIndex_ = -1;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  float progress_ = 0.0f;
  bool done_ = false;
  int framesLeft_ = 0;
  std::vector<std::function<void()>> completed_;
};

class SceneManager {
public:
  static void registerScene(int buildIndex, std::string name, SceneBuilder builder);
  static bool hasScene(int buildIndex);
  static int buildIndexOf(std::string_view name);
  static std::string nameOf(int buildIndex);
  static int sceneCountInBuildSettings();

  // Inside a frame the load happens at the end of the frame; outside, at once. An unknown
  // index logs an error and loads nothing.
  static void loadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static void loadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // The old scene keeps running; the new one replaces it a few frames later.
  static std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static void reloadActiveScene();

  static SceneInfo activeScene();
  // Loaded scenes, the active one first.
  static std::vector<SceneInfo> loadedScenes();
  static bool isLoaded(int buildIndex);
};

} // namespace engine
