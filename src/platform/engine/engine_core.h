#pragma once
// The engine: owns the scene objects, the clock and the frame loop.
//
// Frame order: input latching, modules' input → start steps → fixed steps (behaviours' physics-step hooks,
// then the modules' fixed step: simulation and contacts) → start steps → every-frame hooks →
// due timed calls and delayed destroys → waiting routines → after-update hooks → modules'
// late step (user interface events, animation) → modules' render → end of frame (deferred
// destroys, scene loads, modules' end-of-frame work such as committing the saved state).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/frame_times.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/type_lists.h"

namespace engine {

// A part of the platform layer that joins the frame (physics, input, user interface,
// rendering, audio, the saved-state store). Modules run in the order of their `order`.
class EngineModule {
public:
  virtual ~EngineModule() = default;
  virtual int order() const { return 0; }
  virtual void beginFrame() {}
  virtual void fixedStep(float /*dt*/) {}
  virtual void lateStep() {}
  virtual void render() {}
  virtual void endOfFrame() {}
  // Before the objects of the old scene are destroyed by a single load, and at shutdown.
  virtual void sceneUnloading() {}
  virtual void sceneLoaded(int /*buildIndex*/) {}
};

struct EngineConfig {
  bool simulatedClock = true;
  double simulatedFrameSeconds = 1.0 / 60.0;
  std::uint64_t seed = 1;
  bool headless = true;
};

class Engine {
public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process; there is one at a time.
  static Engine& current();
  static bool exists();

  void addModule(EngineModule* module);
  void removeModule(EngineModule* module);
  // A module the engine owns (created once per engine, destroyed with it).
  template <class T>
  T* findModule() const {
    // Asked for every frame by some: what was found is kept by type.
    const auto slot = static_cast<size_t>(detail::typeSlot<T>());
    if (slot < foundModules_.size() && foundModules_[slot]) return static_cast<T*>(foundModules_[slot]);
    for (const auto& m : ownedModules_)
      if (auto* p = dynamic_cast<T*>(m.get())) {
        if (shutDown_) return p; // modules are going: keep nothing
        if (slot >= foundModules_.size()) foundModules_.resize(slot + 1, nullptr);
        foundModules_[slot] = p;
        return p;
      }
    return nullptr;
  }
  template <class T, class... Args>
  T& ensureModule(Args&&... args) {
    if (T* existing = findModule<T>()) return *existing;
    auto m = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *m;
    ownedModules_.push_back(std::move(m));
    addModule(&ref);
    return ref;
  }

  // One frame of the loop, its length taken from the clock.
  void runFrame();
  void stepFrames(int frames);
  // Runs frames until `seconds` of clock time have passed.
  void stepSeconds(double seconds);
  bool inFrame() const { return inFrame_; }
  // Wall time of the last whole frame, by phase (modules' input step is "input", their late
  // step "ui", their render "render", the end of frame with its commit "store").
  const FrameTimes& lastFrameTimes() const { return frameTimes_; }
  Clock& clock() { return *clock_; }
  const EngineConfig& config() const { return config_; }

  // Runs the module shutdown (final commit) and destroys every object; called by the
  // destructor too.
  void shutdown();

  // --- services used by the engine's own classes ---
  GameObject& createObject(std::string name, Transform* parent);
  void attachComponent(GameObject& go, std::unique_ptr<Component> c);
  void setActive(GameObject& go, bool active);
  void hierarchyChanged(GameObject& go);
  void setBehaviourEnabled(Behaviour& b, bool on);
  void destroyLater(Object* target, float delay);
  void destroyNow(Object* target);
  void makePersistent(GameObject& go);
  int sceneBuildIndexOf(const GameObject& go) const;

  template <class Fn>
  void forEachObject(Fn&& fn) const {
    for (const auto& o : objects_)
      if (o && !o->destroyed_) fn(*o);
  }

  // Every component of type T (or derived from it), in creation order, destroyed ones included
  // until the end of their frame: callers check the owner's state.
  template <class T>
  const std::vector<TypeLists::Entry>& componentsOfType() {
    return typeLists_.of<T>([this](auto&& add) {
      for (const auto& o : objects_)
        if (o && !o->destroyed_)
          for (const auto& c : o->components_) add(*c);
    });
  }

  // Creation steps of objects made inside a batch wait until the outermost batch ends.
  void beginBatch() { ++batchDepth_; }
  void endBatch();

  // Timed calls.
  void scheduleInvoke(Behaviour& b, std::string name, double delay, double period, bool repeating,
                      std::function<void()> fn);
  void cancelInvokes(Behaviour& b, std::string_view name, bool all);
  bool isInvoking(const Behaviour& b, std::string_view name, bool any) const;

  // Routines.
  RoutineHandle startRoutine(Behaviour& b, Routine routine);
  RoutineHandle resumeRoutine(Behaviour& b, const RoutineHandle& stored);
  void stopRoutine(const RoutineHandle& h);
  void stopRoutinesOf(Behaviour& b);
  void resumeRoutineNow(RoutineState& s);

  // Scenes.
  struct SceneEntry {
    int buildIndex;
    std::string name;
    SceneBuilder builder;
  };
  void registerScene(int index, std::string name, SceneBuilder builder);
  const SceneEntry* sceneEntry(int index) const;
  const SceneEntry* sceneEntry(std::string_view name) const;
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  void requestLoad(int index, LoadSceneMode mode);
  std::shared_ptr<AsyncOperation> requestLoadAsync(int index, LoadSceneMode mode);
  SceneInfo activeScene() const;
  std::vector<SceneInfo> loadedScenes() const;
  // A scene whose builder threw: what it threw. Its objects are destroyed before any of them
  // starts, and the engine runs no more frames; the executable reports it and stops.
  struct SceneLoadFailure {
    int buildIndex = -1;
    std::string name;
    std::string error;
  };
  const std::optional<SceneLoadFailure>& sceneLoadFailure() const { return sceneLoadFailure_; }

  // Application pause and resume, delivered to every live behaviour.
  void notifyApplicationPause(bool paused);
  // The user-interface pass calls this to run every behaviour's immediate-mode drawing.
  void dispatchOnGUI();

  // Time (read through Time).
  struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    double fixedTime = 0.0;
    double accumulator = 0.0;
    unsigned long long frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;
  };
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }

private:
  struct TimedCall {
    Behaviour* owner = nullptr;
    std::string name;
    double due = 0.0;
    double period = 0.0;
    bool repeating = false;
    bool live = false;
    unsigned long long seq = 0;
    int prev = -1, next = -1; // the owner's other pending calls
    std::function<void()> fn;
  };
  struct HeapEntry {
    double due;
    unsigned long long seq;
    unsigned slot;
  };
  struct DelayedDestroy {
    double due;
    std::shared_ptr<LifeToken> target;
  };
  struct LoadedScene {
    int handle;
    int buildIndex;
    std::string name;
  };

  void refreshBehaviour(Behaviour& b);
  void refreshTree(GameObject& go);
  void runStartSteps();
  void runFixedSteps();
  void runUpdates(unsigned hook);
  void runTimedCalls();
  void runRoutines();
  void endOfFrame();
  void destroyObjectTree(GameObject& go);
  void destroyComponent(Component& c);
  void releaseInvokeSlot(Behaviour& b, unsigned slot);
  void compactLists();
  void performLoad(int index, LoadSceneMode mode);
  void discardScene(int handle);
  void advanceAsyncLoads();
  void callHook(Behaviour& b, const char* hookName, void (Behaviour::*hook)());
  void unregister(Behaviour& b);
  int sceneHandleForNewObject(Transform* parent) const;

  EngineConfig config_;
  std::unique_ptr<Clock> clock_;
  TimeState time_;
  bool inFrame_ = false;
  FrameTimes frameTimes_;
  bool shutDown_ = false;
  std::vector<EngineModule*> modules_;
  std::vector<std::unique_ptr<EngineModule>> ownedModules_;
  mutable std::vector<void*> foundModules_; // by type slot; owned modules live as long as the engine

  std::vector<std::unique_ptr<GameObject>> objects_;
  TypeLists typeLists_;
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::vector<Behaviour*> registry_; // behaviours that are on, in the order they were enabled
  // Per hook (update, physics step, after-update, drawing), the behaviours of the registry that
  // have it, with their registry slot: a pass walks only those. Remade when the registry changes.
  struct HookEntry {
    Behaviour* behaviour;
    int registryIndex;
  };
  std::vector<HookEntry> hookLists_[4];
  bool hookListsStale_ = true;
  void refreshHookLists();
  void runHookList(unsigned hook, const char* name, void (Behaviour::*fn)());
  bool registryHoles_ = false;
  bool objectHoles_ = false;
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Ref<Behaviour>> awakeQueue_;
  int batchDepth_ = 0;
  int hookDepth_ = 0; // game code on the stack: loads wait for the end of the frame
  std::vector<std::shared_ptr<LifeToken>> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;

  std::vector<TimedCall> calls_;
  std::vector<unsigned> freeSlots_;
  std::vector<HeapEntry> heap_;
  unsigned long long nextSeq_ = 1;

  std::vector<std::shared_ptr<RoutineState>> routines_;

  std::vector<SceneEntry> scenes_;
  std::vector<LoadedScene> loaded_; // the active scene first
  int nextSceneHandle_ = 1;
  int buildingScene_ = 0; // handle of the scene whose builder is running
  struct PendingLoad {
    int index;
    LoadSceneMode mode;
  };
  std::vector<PendingLoad> pendingLoads_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
  std::optional<SceneLoadFailure> sceneLoadFailure_;
};

// Holds back the creation steps of the objects made while it lives, until the outermost batch
// ends, so a builder's components start with their settings in place.
class CreationBatch {
public:
  CreationBatch() { Engine::current().beginBatch(); }
  ~CreationBatch() { Engine::current().endBatch(); }
  CreationBatch(const CreationBatch&) = delete;
  CreationBatch& operator=(const CreationBatch&) = delete;
};

namespace detail {
inline bool foundable(const TypeLists::Entry& e, bool includeInactive) {
  const Component& c = *e.component;
  if (!c.alive()) return false;
  const GameObject& g = c.gameObject();
  return !g.destroyPending() && (includeInactive || g.activeInHierarchy());
}
} // namespace detail

// The first component of type T on an active object (or on any object with includeInactive),
// in creation order.
template <class T>
T* findObjectOfType(bool includeInactive = false) {
  for (const auto& e : Engine::current().componentsOfType<T>())
    if (detail::foundable(e, includeInactive)) return static_cast<T*>(e.asType);
  return nullptr;
}

template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (const auto& e : Engine::current().componentsOfType<T>())
    if (detail::foundable(e, includeInactive)) out.push_back(static_cast<T*>(e.asType));
  return out;
}

} // namespace engine
