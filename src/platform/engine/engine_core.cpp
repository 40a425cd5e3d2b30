/*
 * Owns the scene objects and drives them frame by frame through start steps, fixed steps, updates,
 * timed calls, routines, late updates and rendering. Behaviours enter a registry when they switch
 * on, and lists per hook made from it decide who is called. Work that could pull objects from
 * under running code is put off: destroys wait for the end of a frame, as do scene loads requested
 * during one. Destroyed objects lie in a graveyard until the lists have let go of them. Scene
 * builders run inside a batch, which holds back creation steps until the whole scene stands.
 */
#include "platform/engine/engine_core.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/device.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;
// Stamped on persistent objects in place of a scene's handle.
constexpr int kPersistentScene = -1;
constexpr int kAsyncLoadFrames = 3;

bool heapLess(const auto& a, const auto& b) {
  // std heap functions keep the largest first: order so the earliest due comes out first.
  if (a.due != b.due) return a.due > b.due;
  // Calls due at the same time fire in the order they were scheduled or re-armed.
  return a.seq > b.seq;
}

void logHookException(const char* hook, const std::string& object, const char* what) {
  Log::error(std::string("Exception in ") + hook + " of " + object + ": " + what);
}
} // namespace

Engine::Engine(EngineConfig config) : config_(config) {
  assert(!gCurrent && "only one engine at a time");
  gCurrent = this;
  if (config_.simulatedClock)
    clock_ = std::make_unique<SimulatedClock>(config_.simulatedFrameSeconds);
  else
    clock_ = std::make_unique<RealClock>();
  // Random, Application and Input are static and outlive an engine, so they are reset here;
  // otherwise a second engine in the same process would begin with the first one's quit request
  // and input.
  Random::seed(config_.seed);
  Application::setHeadless(config_.headless);
  Application::clearQuitRequest();
  Input::releaseAll();
  Input::latchCurrent();
  Input::latchPrevious();
  // Gives objects created before the first scene load a scene to belong to, since
  // sceneHandleForNewObject() reads the front entry.
  loaded_.push_back({nextSceneHandle_++, -1, "Untitled"});
}

Engine::~Engine() {
  // Runs while gCurrent is still set, so hooks called during shutdown can reach Engine::current().
  shutdown();
  gCurrent = nullptr;
}

Engine& Engine::current() {
  assert(gCurrent && "no engine is running");
  return *gCurrent;
}

bool Engine::exists() { return gCurrent != nullptr; }

void Engine::addModule(EngineModule* module) {
  modules_.push_back(module);
  // The stable sort keeps modules of equal order in the order they were added.
  std::stable_sort(modules_.begin(), modules_.end(),
                   [](const EngineModule* a, const EngineModule* b) { return a->order() < b->order(); });
}

void Engine::removeModule(EngineModule* module) {
  modules_.erase(std::remove(modules_.begin(), modules_.end(), module), modules_.end());
}

void Engine::shutdown() {
  if (shutDown_) return;
  // Set before any hook runs, so a nested call, or the destructor's call after an explicit
  // shutdown, returns at once.
  shutDown_ = true;
  // Loops over a copy, here and in the other module passes, so a module may add or remove modules
  // from its hook.
  for (EngineModule* m : std::vector<EngineModule*>(modules_)) m->sceneUnloading();
  // Walks by index and rereads the size, because onDisable and onDestroy hooks may create objects.
  // Only roots are picked; destroyObjectTree() takes their children along.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* g = objects_[i].get();
    if (g && !g->destroyed_ && !g->transform_.parent()) destroyObjectTree(*g);
  }
  routines_.clear();
  // The type lists point at components, so they go before the graveyard and the objects that own
  // that memory.
  typeLists_.clear();
  graveyard_.clear();
  objects_.clear();
  modules_.clear();
  // Owned modules go last, after every object that might still call them.
  foundModules_.clear();
  while (!ownedModules_.empty()) ownedModules_.pop_back();
}

// ---------------------------------------------------------------------------------------
// Frame loop

void Engine::runFrame() {
  if (sceneLoadFailure_) return; // what is left of a failed build never runs
  // While this is set, requestLoad() queues scene loads instead of performing them.
  inFrame_ = true;
  TimeState& t = time_;
  const double raw = clock_->nextFrameDelta(t.targetFrameRate);
  // Only game time is capped. If the cap were 0.1, a stall of 2 seconds would move time by 0.1 at
  // time scale 1, but realtime by the full 2.
  t.unscaledDeltaTime = static_cast<float>(std::min(raw, static_cast<double>(t.maximumDeltaTime)));
  t.deltaTime = t.unscaledDeltaTime * t.timeScale;
  t.realtime += raw;
  t.unscaledTime += t.unscaledDeltaTime;
  t.time += t.deltaTime;
  ++t.frameCount;

  PhaseTimer timer(frameTimes_);
  // The previous input state is latched before the modules' beginFrame and the current one after
  // it, so input that a module feeds in there belongs to this frame.
  Input::latchPrevious();
  for (EngineModule* m : std::vector<EngineModule*>(modules_)) m->beginFrame();
  Input::latchCurrent();
  timer.mark(FramePhase::Input);
  // Runs before the update passes because runHookList() skips behaviours that have not started.
  runStartSteps();
  timer.mark(FramePhase::Behaviours);
  runFixedSteps();
  timer.mark(FramePhase::Physics);
  runStartSteps();
  runUpdates(Behaviour::kUpdateHook);
  timer.mark(FramePhase::Behaviours);
  // Comes after update, so a call scheduled there with delay 0 still fires in the same frame.
  runTimedCalls();
  timer.mark(FramePhase::Timers);
  runRoutines();
  timer.mark(FramePhase::Routines);
  runUpdates(Behaviour::kLateUpdateHook);
  timer.mark(FramePhase::Behaviours);
  for (EngineModule* m : std::vector<EngineModule*>(modules_)) m->lateStep();
  timer.mark(FramePhase::UI);
  for (EngineModule* m : std::vector<EngineModule*>(modules_)) m->render();
  timer.mark(FramePhase::Render);
  endOfFrame();
  timer.mark(FramePhase::Store);
  timer.finish();
  inFrame_ = false;
}

void Engine::stepFrames(int frames) {
  for (int i = 0; i < frames; ++i) runFrame();
}

void Engine::stepSeconds(double seconds) {
  // Counts real time, so the time scale does not matter. The small slack avoids an extra frame
  // when sixty steps of 1/60 add up to slightly less than 1. The loop also has to watch for a
  // failed load, as runFrame() then returns without moving time.
  const double end = time_.realtime + seconds - 1e-9;
  while (time_.realtime < end && !sceneLoadFailure_) runFrame();
}

void Engine::runFixedSteps() {
  TimeState& t = time_;
  // The remainder carries over between frames: with a step of 0.02, a frame of 0.05 runs two steps
  // and leaves 0.01. At time scale 0 nothing is added, so physics stands still.
  t.accumulator += t.deltaTime;
  const double step = t.fixedDeltaTime;
  // A step of zero or less would never drain the accumulator and would loop for ever.
  if (step <= 0) return;
  const float frameDelta = t.deltaTime;
  while (t.accumulator + 1e-9 >= step) {
    t.accumulator -= step;
    t.fixedTime += step;
    t.inFixedStep = true;
    // Code that reads deltaTime during a fixed step gets the step's length; the frame's own value
    // is put back afterwards.
    t.deltaTime = t.fixedDeltaTime;
    runUpdates(Behaviour::kFixedUpdateHook);
    for (EngineModule* m : std::vector<EngineModule*>(modules_)) m->fixedStep(t.fixedDeltaTime);
    t.inFixedStep = false;
    t.deltaTime = frameDelta;
    // Behaviours enabled during this step get their start before the next step.
    runStartSteps();
  }
  // The tolerance in the loop condition can leave a tiny negative rest.
  if (t.accumulator < 0) t.accumulator = 0;
}

// Runs one hook and logs whatever it throws, so one failing behaviour does not stop the pass for
// the others. While hookDepth_ is above zero, scene loads are queued, so a hook called between
// frames cannot have the scene torn down around it.
void Engine::callHook(Behaviour& b, const char* hookName, void (Behaviour::*hook)()) {
  ++hookDepth_;
  try {
    (b.*hook)();
  } catch (const std::exception& e) {
    logHookException(hookName, b.gameObject().name(), e.what());
  } catch (...) {
    logHookException(hookName, b.gameObject().name(), "unknown");
  }
  --hookDepth_;
}

void Engine::runUpdates(unsigned hook) {
  void (Behaviour::*fn)() = nullptr;
  const char* name = "";
  switch (hook) {
  case Behaviour::kUpdateHook:
    fn = &Behaviour::update;
    name = "update";
    break;
  case Behaviour::kFixedUpdateHook:
    fn = &Behaviour::fixedUpdate;
    name = "fixedUpdate";
    break;
  default:
    fn = &Behaviour::lateUpdate;
    name = "lateUpdate";
    break;
  }
  runHookList(hook, name, fn);
}

namespace {
// The literals have to match the hook bits in Behaviour, which are private there and cannot be
// named from a free function.
int hookListIndex(unsigned hook) {
  switch (hook) {
  case 1: return 0;
  case 2: return 1;
  case 4: return 2;
  default: return 3;
  }
}
} // namespace

// Rebuilds the lists in registry order, so hooks run in the order behaviours were switched on. A
// behaviour is put in each list until its default hook has marked itself unused.
void Engine::refreshHookLists() {
  for (auto& list : hookLists_) list.clear();
  for (size_t i = 0; i < registry_.size(); ++i) {
    Behaviour* b = registry_[i];
    if (!b) continue;
    for (unsigned hook = 1; hook <= Behaviour::kOnGUIHook; hook <<= 1)
      if (!(b->unusedHooks_ & hook)) hookLists_[hookListIndex(hook)].push_back({b, static_cast<int>(i)});
  }
  hookListsStale_ = false;
}

void Engine::runHookList(unsigned hook, const char* name, void (Behaviour::*fn)()) {
  if (hookListsStale_) refreshHookLists();
  // A hook may enable or disable behaviours: that remakes the lists for the next pass. Behaviours
  // enabled during this pass wait for their start step; those disabled (or moved in
  // the registry by a disable and enable) are skipped, as their registry slot tells.
  const std::vector<HookEntry>& list = hookLists_[hookListIndex(hook)];
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    // Copied out of the list, so the entry stays valid even if the list is remade during the call.
    // The behaviour can be read even if it was destroyed meanwhile, as the graveyard keeps its
    // memory.
    const HookEntry e = list[i];
    Behaviour* b = e.behaviour;
    if (b->registryIndex_ != e.registryIndex || !b->on_ || !b->started_ || (b->unusedHooks_ & hook)) continue;
    callHook(*b, name, fn);
    // The default hook sets this bit when it runs, so a behaviour without an override costs one
    // call. An override must therefore not call the base version, or it would be dropped from the
    // list too.
    if (b->unusedHooks_ & hook) hookListsStale_ = true; // learnt: leave it out next time
  }
}

// Drains the queue until it stays empty, so a behaviour enabled by another's start gets its own
// start in the same call.
void Engine::runStartSteps() {
  while (!startQueue_.empty()) {
    std::vector<Ref<Behaviour>> queue;
    queue.swap(startQueue_);
    for (auto& r : queue) {
      Behaviour* b = r.get();
      if (!b) continue;
      // Cleared even when the behaviour is switched off by now, so that enabling it later can
      // queue its start again.
      b->startQueued_ = false;
      if (!b->on_ || b->started_) continue;
      // Set before the call, so a start that throws is not repeated, and one that disables and
      // enables itself does not queue a second start.
      b->started_ = true;
      callHook(*b, "start", &Behaviour::start);
    }
  }
}

void Engine::endOfFrame() {
  // Deferred destroys; hooks run by them may queue more.
  while (!destroyQueue_.empty()) {
    std::vector<std::shared_ptr<LifeToken>> queue;
    queue.swap(destroyQueue_);
    for (auto& token : queue) {
      // The token is empty when the target has already gone, for instance a component queued after
      // its own object.
      if (!token->target) continue;
      destroyNow(token->target);
    }
  }
  advanceAsyncLoads();
  while (!pendingLoads_.empty()) {
    const PendingLoad load = pendingLoads_.front();
    // Removed before loading, because a failed build clears the whole queue.
    pendingLoads_.erase(pendingLoads_.begin());
    performLoad(load.index, load.mode);
  }
  for (EngineModule* m : std::vector<EngineModule*>(modules_)) m->endOfFrame();
  typeLists_.compact(); // while the destroyed components can still be read
  graveyard_.clear();
  compactLists();
}

void Engine::compactLists() {
  if (registryHoles_) {
    registry_.erase(std::remove(registry_.begin(), registry_.end(), nullptr), registry_.end());
    // Closing the gaps shifts the slots. The hook lists still hold the old indices, and
    // runHookList() would skip those behaviours, so the lists are marked stale as well.
    for (size_t i = 0; i < registry_.size(); ++i) registry_[i]->registryIndex_ = static_cast<int>(i);
    registryHoles_ = false;
    hookListsStale_ = true;
  }
  if (objectHoles_) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->index_ = static_cast<int>(i);
    objectHoles_ = false;
  }
  if (routines_.size() > 64) {
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->running || s->done; }),
        routines_.end());
  }
}

// ---------------------------------------------------------------------------------------
// Objects and behaviours

int Engine::sceneHandleForNewObject(Transform* parent) const {
  // The parent's scene comes first, then the scene being built (0 means none), then the active
  // one.
  if (parent) return parent->gameObject().sceneHandle_;
  if (buildingScene_) return buildingScene_;
  return loaded_.front().handle;
}

GameObject& Engine::createObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject& g = *obj;
  g.sceneHandle_ = sceneHandleForNewObject(parent);
  // Must equal the object's slot in objects_; destroyObjectTree() uses it to find the owning
  // pointer.
  g.index_ = static_cast<int>(objects_.size());
  objects_.push_back(std::move(obj));
  if (parent) {
    g.transform_.attachTo(parent, -1);
    g.persistent_ = parent->gameObject().persistent_;
    g.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
  }
  return g;
}

void Engine::attachComponent(GameObject& go, std::unique_ptr<Component> c) {
  // The owner and the object's component list are set before refreshBehaviour(), since that may
  // run awake, which can already use gameObject() and look up components.
  c->owner_ = &go;
  Component& ref = *c;
  go.components_.push_back(std::move(c));
  typeLists_.attached(ref);
  if (auto* b = dynamic_cast<Behaviour*>(&ref)) refreshBehaviour(*b);
}

// Brings a behaviour in line with its own flag and its object's state: awake once, then onEnable
// or onDisable when the wanted state differs from on_. Calling it with nothing to change has no
// effect, so callers need not check first.
void Engine::refreshBehaviour(Behaviour& b) {
  if (b.destroyed_ || !b.alive()) return;
  GameObject& go = b.gameObject();
  const bool active = go.activeInHierarchy_ && !go.destroyed_;
  if (!active) {
    if (b.on_) {
      b.on_ = false;
      unregister(b);
      callHook(b, "onDisable", &Behaviour::onDisable);
    }
    return;
  }
  // Reached only on an active object, but also for a disabled behaviour: awake does not wait for
  // the enabled flag.
  if (!b.awoken_) {
    // While a scene is being built, awake is put off until endBatch(), so it can find objects that
    // the builder creates later.
    if (batchDepth_ > 0) {
      awakeQueue_.push_back(Ref<Behaviour>(b));
      return;
    }
    b.awoken_ = true;
    callHook(b, "awake", &Behaviour::awake);
    if (b.destroyed_ || !b.alive()) return;
  }
  // Worked out only now, because awake may have disabled the behaviour or deactivated its object.
  const bool want = b.enabled_ && go.activeInHierarchy_ && !go.destroyed_;
  if (want && !b.on_) {
    b.on_ = true;
    b.registryIndex_ = static_cast<int>(registry_.size());
    registry_.push_back(&b);
    hookListsStale_ = true;
    callHook(b, "onEnable", &Behaviour::onEnable);
    // onEnable may have switched the behaviour off again, in which case no start is queued.
    if (b.on_ && !b.started_ && !b.startQueued_) {
      b.startQueued_ = true;
      startQueue_.push_back(Ref<Behaviour>(b));
    }
  } else if (!want && b.on_) {
    b.on_ = false;
    unregister(b);
    callHook(b, "onDisable", &Behaviour::onDisable);
  }
}

void Engine::unregister(Behaviour& b) {
  if (b.registryIndex_ >= 0 && b.registryIndex_ < static_cast<int>(registry_.size()) &&
      registry_[static_cast<size_t>(b.registryIndex_)] == &b) {
    // Leaves a hole instead of erasing, so the other behaviours keep their indices during a
    // running pass; compactLists() closes it at the end of the frame.
    registry_[static_cast<size_t>(b.registryIndex_)] = nullptr;
    registryHoles_ = true;
    hookListsStale_ = true;
  }
  b.registryIndex_ = -1;
}

void Engine::endBatch() {
  // Only the outermost batch releases the queue. Each behaviour then gets awake and, if enabled,
  // onEnable before the next one in the queue has its awake.
  if (--batchDepth_ > 0) return;
  while (!awakeQueue_.empty()) {
    std::vector<Ref<Behaviour>> queue;
    queue.swap(awakeQueue_);
    for (auto& r : queue)
      if (Behaviour* b = r.get()) refreshBehaviour(*b);
  }
}

void Engine::refreshTree(GameObject& go) {
  if (go.destroyed_) return;
  const Transform* parent = go.transform_.parent();
  // An object is active only if its own flag is on and its whole chain of parents is active.
  const bool eff = go.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  const bool changed = eff != go.activeInHierarchy_;
  go.activeInHierarchy_ = eff;
  if (changed) {
    if (!eff) {
      // Routines stop with their object.
      for (auto& c : go.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->routineCount_ > 0) stopRoutinesOf(*b);
    }
    // Components added by a hook need no visit here, as attachComponent() refreshes them itself.
    const size_t n = go.components_.size();
    for (size_t i = 0; i < n && i < go.components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(go.components_[i].get())) refreshBehaviour(*b);
  }
  // A hook above may have changed the hierarchy: walk a copy of the children.
  const std::vector<Transform*> children = go.transform_.children();
  for (Transform* c : children)
    if (c->parent() == &go.transform_) refreshTree(c->gameObject());
}

void Engine::setActive(GameObject& go, bool active) {
  if (go.activeSelf_ == active) return;
  go.activeSelf_ = active;
  refreshTree(go);
}

void Engine::hierarchyChanged(GameObject& go) {
  const Transform* parent = go.transform_.parent();
  // An object moved to the top level keeps the scene and persistence it had.
  if (parent) {
    go.sceneHandle_ = parent->gameObject().sceneHandle_;
    go.persistent_ = parent->gameObject().persistent_;
  }
  refreshTree(go);
}

void Engine::setBehaviourEnabled(Behaviour& b, bool on) {
  if (b.enabled_ == on) return;
  b.enabled_ = on;
  refreshBehaviour(b);
}

void Engine::makePersistent(GameObject& go) {
  // Marks the whole tree from its root, whichever member was passed: a single load picks roots by
  // this flag and destroys everything below them.
  GameObject& root = go.transform_.root().gameObject();
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->persistent_ = true;
    g->sceneHandle_ = kPersistentScene;
    for (Transform* c : g->transform_.children()) stack.push_back(&c->gameObject());
  }
}

int Engine::sceneBuildIndexOf(const GameObject& go) const {
  for (const auto& s : loaded_)
    if (s.handle == go.sceneHandle_) return s.buildIndex;
  return -1;
}

void Engine::destroyLater(Object* target, float delay) {
  if (!target || !target->alive()) return;
  if (dynamic_cast<Transform*>(target)) {
    Log::error("Destroying a Transform is not allowed; destroy its object instead");
    return;
  }
  if (delay > 0) {
    // Due on scaled time; runTimedCalls() hands it on when the time comes. The token shows whether
    // the target died in the meantime.
    delayedDestroys_.push_back({time_.time + delay, target->lifeToken()});
    return;
  }
  // Always at the end of a frame (the next one when called between frames), so that no
  // object disappears while one of its hooks is running.
  if (auto* g = dynamic_cast<GameObject*>(target)) g->destroyPending_ = true;
  destroyQueue_.push_back(target->lifeToken());
}

void Engine::destroyNow(Object* target) {
  if (!target || !target->alive()) return;
  if (auto* g = dynamic_cast<GameObject*>(target)) {
    destroyObjectTree(*g);
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    destroyComponent(*c);
  } else {
    Log::error("Destroying a Transform is not allowed; destroy its object instead");
  }
}

void Engine::destroyComponent(Component& c) {
  GameObject& go = c.gameObject();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    if (b->destroyed_) return;
    // Set before the hooks, so a nested destroy returns at once and refreshBehaviour() cannot
    // switch the behaviour on again.
    b->destroyed_ = true;
    if (b->on_) {
      b->on_ = false;
      unregister(*b);
      callHook(*b, "onDisable", &Behaviour::onDisable);
    }
    // A behaviour that never had its awake gets no onDestroy either.
    if (b->awoken_) callHook(*b, "onDestroy", &Behaviour::onDestroy);
    cancelInvokes(*b, {}, true);
    stopRoutinesOf(*b);
  }
  // Checked references read null from here on; the hooks above could still use them.
  c.invalidateRefs();
  typeLists_.destroyed();
  auto it = std::find_if(go.components_.begin(), go.components_.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != go.components_.end()) {
    // Kept until the end of the frame rather than freed, because code of this component may still
    // be on the call stack and typeLists_ still reads it.
    graveyard_.push_back(std::move(*it));
    go.components_.erase(it);
  }
}

void Engine::destroyObjectTree(GameObject& go) {
  if (go.destroyed_) return;
  go.destroyed_ = true;
  go.destroyPending_ = true;
  // Children first, last child first.
  const std::vector<Transform*> children = go.transform_.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) destroyObjectTree((*it)->gameObject());

  // The components get their onDisable in a first pass and onDestroy in a second, so no onDestroy
  // runs while a sibling present at the start still awaits onDisable.
  const size_t n = go.components_.size();
  for (size_t i = 0; i < n && i < go.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
    if (b && b->on_) {
      b->on_ = false;
      unregister(*b);
      callHook(*b, "onDisable", &Behaviour::onDisable);
    }
  }
  for (size_t i = 0; i < go.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
    if (!b || b->destroyed_) continue;
    b->destroyed_ = true;
    if (b->awoken_) callHook(*b, "onDestroy", &Behaviour::onDestroy);
    cancelInvokes(*b, {}, true);
    stopRoutinesOf(*b);
  }
  // References are cut only after the hooks have run, so onDestroy can still reach the object and
  // its components.
  for (auto& c : go.components_) c->invalidateRefs();
  if (!go.components_.empty()) typeLists_.destroyed();
  go.transform_.invalidateRefs();
  go.invalidateRefs();
  go.transform_.attachTo(nullptr, -1);
  // Children still listed here are cut loose, so none keeps a pointer to this transform.
  for (Transform* c : go.transform_.children()) c->parent_ = nullptr;
  go.transform_.children_.clear();

  if (go.index_ >= 0 && go.index_ < static_cast<int>(objects_.size()) &&
      objects_[static_cast<size_t>(go.index_)].get() == &go) {
    // Moving the pointer out leaves a null slot, so a loop over objects_ by index is not shifted;
    // compactLists() removes it later.
    graveyard_.push_back(std::move(objects_[static_cast<size_t>(go.index_)]));
    objectHoles_ = true;
  }
}

// ---------------------------------------------------------------------------------------
// Timed calls

void Engine::scheduleInvoke(Behaviour& b, std::string name, double delay, double period, bool repeating,
                            std::function<void()> fn) {
  // An empty function is refused here, so runTimedCalls() need not test for one.
  if (b.destroyed_ || !b.alive() || !fn) return;
  unsigned slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<unsigned>(calls_.size());
    calls_.emplace_back();
  }
  TimedCall& c = calls_[slot];
  c.owner = &b;
  c.name = std::move(name);
  // A negative delay counts as 0.
  c.due = time_.time + std::max(0.0, delay);
  c.period = period;
  c.repeating = repeating;
  c.live = true;
  // The number is new for each arming, so a heap entry left over from an earlier use of the slot
  // can be told apart.
  c.seq = nextSeq_++;
  c.fn = std::move(fn);
  c.prev = -1;
  // Put at the head of the behaviour's own doubly linked list, which lets a cancel visit just this
  // behaviour's calls.
  c.next = b.invokeHead_;
  if (b.invokeHead_ >= 0) calls_[static_cast<unsigned>(b.invokeHead_)].prev = static_cast<int>(slot);
  b.invokeHead_ = static_cast<int>(slot);
  heap_.push_back({c.due, c.seq, slot});
  std::push_heap(heap_.begin(), heap_.end(), [](const HeapEntry& x, const HeapEntry& y) { return heapLess(x, y); });
}

// Unlinks the call and frees its slot. The heap entry stays behind and is thrown away by
// runTimedCalls() when it reaches the top. The call must belong to b, or the wrong list head is
// changed.
void Engine::releaseInvokeSlot(Behaviour& b, unsigned slot) {
  TimedCall& c = calls_[slot];
  if (c.prev >= 0)
    calls_[static_cast<unsigned>(c.prev)].next = c.next;
  else
    b.invokeHead_ = c.next;
  if (c.next >= 0) calls_[static_cast<unsigned>(c.next)].prev = c.prev;
  c.prev = c.next = -1;
  c.live = false;
  // Drops the function now, so what it captured does not live on in a free slot.
  c.fn = nullptr;
  c.owner = nullptr;
  freeSlots_.push_back(slot);
}

void Engine::cancelInvokes(Behaviour& b, std::string_view name, bool all) {
  for (int slot = b.invokeHead_; slot >= 0;) {
    // Read first, because releasing the slot resets its links.
    const int next = calls_[static_cast<unsigned>(slot)].next;
    if (all || calls_[static_cast<unsigned>(slot)].name == name) releaseInvokeSlot(b, static_cast<unsigned>(slot));
    slot = next;
  }
}

bool Engine::isInvoking(const Behaviour& b, std::string_view name, bool any) const {
  for (int slot = b.invokeHead_; slot >= 0; slot = calls_[static_cast<unsigned>(slot)].next)
    if (any || calls_[static_cast<unsigned>(slot)].name == name) return true;
  return false;
}

void Engine::runTimedCalls() {
  const auto cmp = [](const HeapEntry& x, const HeapEntry& y) { return heapLess(x, y); };
  // Calls scheduled while this step runs wait for the next frame.
  const unsigned long long seqLimit = nextSeq_;
  while (!heap_.empty()) {
    const HeapEntry top = heap_.front();
    TimedCall& peek = calls_[top.slot];
    // A cancelled call, or a slot since given to another call, no longer matches its heap entry.
    if (!peek.live || peek.seq != top.seq) {
      std::pop_heap(heap_.begin(), heap_.end(), cmp);
      heap_.pop_back();
      continue;
    }
    if (top.due > time_.time + 1e-9 || top.seq >= seqLimit) break;
    std::pop_heap(heap_.begin(), heap_.end(), cmp);
    heap_.pop_back();
    // Fetched before the slot is released, which clears its owner.
    Behaviour& owner = *peek.owner;
    // The function is taken out of the slot before it runs, since it may schedule calls that grow
    // calls_ or cancel itself and empty the slot.
    std::function<void()> fn;
    if (peek.repeating) {
      // Re-armed before the call so the call can cancel itself.
      peek.seq = nextSeq_++;
      // Counts from the previous due time, not from now, so delays do not add up: a call with
      // period 0.5 due at 1.0 but run at 1.02 is next due at 1.5. A period of 0 fires again next
      // frame.
      peek.due = peek.period > 0 ? top.due + peek.period : time_.time;
      heap_.push_back({peek.due, peek.seq, top.slot});
      std::push_heap(heap_.begin(), heap_.end(), cmp);
      fn = peek.fn;
    } else {
      fn = std::move(peek.fn);
      // Freed before the call, so isInvoking() no longer counts this call while it runs.
      releaseInvokeSlot(owner, top.slot);
    }
    ++hookDepth_;
    try {
      fn();
    } catch (const std::exception& e) {
      logHookException("a timed call", owner.alive() ? owner.gameObject().name() : "?", e.what());
    }
    --hookDepth_;
  }
  // Delayed destroys are due on scaled time too.
  if (!delayedDestroys_.empty()) {
    std::vector<DelayedDestroy> due;
    auto it = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                    [&](const DelayedDestroy& d) { return d.due > time_.time + 1e-9; });
    // Only moves the due targets to the destroy queue; they go at the end of this same frame.
    due.assign(it, delayedDestroys_.end());
    delayedDestroys_.erase(it, delayedDestroys_.end());
    for (auto& d : due)
      if (d.target->target) destroyLater(d.target->target, 0.0f);
  }
}

// ---------------------------------------------------------------------------------------
// Routines

RoutineHandle Engine::startRoutine(Behaviour& b, Routine routine) {
  if (!routine.valid() || b.destroyed_ || !b.alive()) return {};
  if (!b.gameObject().activeInHierarchy_) {
    Log::error("A routine cannot start on the inactive object " + b.gameObject().name());
    return {};
  }
  auto state = std::make_shared<RoutineState>();
  state->root = routine.release();
  state->root.promise().state = state.get();
  state->leaf = state->root;
  state->owner = &b;
  state->running = true;
  ++b.routineCount_;
  // Listed before the first run, so the routine can already be stopped while it runs to its first
  // wait. It may even be finished when the handle is returned.
  routines_.push_back(state);
  resumeRoutineNow(*state);
  return RoutineHandle(state);
}

RoutineHandle Engine::resumeRoutine(Behaviour& b, const RoutineHandle& stored) {
  const auto& s = stored.state();
  if (!s || s->done || s->running) return stored;
  if (b.destroyed_ || !b.alive() || !b.gameObject().activeInHierarchy_) return stored;
  s->owner = &b;
  s->running = true;
  // What was left of the old wait is dropped, so the routine goes on at once.
  s->wait = {};
  ++b.routineCount_;
  routines_.push_back(s);
  resumeRoutineNow(*s);
  return stored;
}

void Engine::resumeRoutineNow(RoutineState& s) {
  // A coroutine must not be resumed while it is running, which could happen if its own code led
  // back here.
  if (s.resuming || s.done || !s.running) return;
  s.wait = {};
  s.resuming = true;
  ++hookDepth_;
  s.leaf.resume();
  --hookDepth_;
  s.resuming = false;
  // A routine stopped during its own run has already been taken off the count, so it is not
  // subtracted twice.
  if (s.done && s.running) {
    s.running = false;
    if (s.owner) --s.owner->routineCount_;
  }
}

void Engine::stopRoutine(const RoutineHandle& h) {
  const auto& s = h.state();
  if (!s || !s->running) return;
  // Only marked as stopped: the coroutine stays in the shared state, and a stored handle can
  // resume it later.
  s->running = false;
  if (s->owner) --s->owner->routineCount_;
  s->owner = nullptr;
}

void Engine::stopRoutinesOf(Behaviour& b) {
  if (b.routineCount_ <= 0) return;
  // Stopped routines leave the list in the routine step, so a running pass is not disturbed.
  for (auto& s : routines_) {
    if (s->owner == &b && s->running) {
      s->running = false;
      s->owner = nullptr;
    }
  }
  b.routineCount_ = 0;
}

void Engine::runRoutines() {
  // Routines started during this pass have already run to their first wait and are looked at from
  // the next frame on.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    // The copy keeps the state alive and the loop sound if resuming adds to routines_.
    std::shared_ptr<RoutineState> s = routines_[i];
    if (!s->running || s->done || s->resuming) continue;
    bool ready = false;
    switch (s->wait.kind) {
    case RoutineWait::Kind::None: ready = true; break;
    case RoutineWait::Kind::ScaledSeconds: ready = time_.time + 1e-9 >= s->wait.until; break;
    case RoutineWait::Kind::RealSeconds: ready = time_.realtime + 1e-9 >= s->wait.until; break;
    // Strictly later, so a wait begun in this frame does not end in it.
    case RoutineWait::Kind::NextFrame: ready = time_.frameCount > s->wait.frame; break;
    // The condition is asked once per frame; an empty one counts as met.
    case RoutineWait::Kind::Until: ready = !s->wait.condition || s->wait.condition(); break;
    }
    if (ready) resumeRoutineNow(*s);
  }
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->running || s->done; }),
      routines_.end());
}

// ---------------------------------------------------------------------------------------
// Scenes

void Engine::registerScene(int index, std::string name, SceneBuilder builder) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneEntry& e) { return e.buildIndex == index; });
  // Registering an index again replaces the old name and builder.
  if (it != scenes_.end()) {
    *it = {index, std::move(name), std::move(builder)};
    return;
  }
  scenes_.push_back({index, std::move(name), std::move(builder)});
}

const Engine::SceneEntry* Engine::sceneEntry(int index) const {
  for (const auto& e : scenes_)
    if (e.buildIndex == index) return &e;
  return nullptr;
}

const Engine::SceneEntry* Engine::sceneEntry(std::string_view name) const {
  for (const auto& e : scenes_)
    if (e.name == name) return &e;
  return nullptr;
}

void Engine::requestLoad(int index, LoadSceneMode mode) {
  if (!sceneEntry(index)) {
    Log::error("Scene with build index " + std::to_string(index) + " is not registered");
    return;
  }
  // Loads at once only when no frame, hook or batch is running. A request from a hook between
  // frames waits for the end of the next frame.
  if (inFrame_ || hookDepth_ > 0 || batchDepth_ > 0)
    pendingLoads_.push_back({index, mode});
  else
    performLoad(index, mode);
}

std::shared_ptr<AsyncOperation> Engine::requestLoadAsync(int index, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex_ = index;
  op->mode_ = mode;
  if (!sceneEntry(index)) {
    Log::error("Scene with build index " + std::to_string(index) + " is not registered");
    // Reported as done, so code that waits for the operation does not wait for ever.
    op->done_ = true;
    op->progress_ = 1.0f;
    return op;
  }
  op->framesLeft_ = kAsyncLoadFrames;
  asyncLoads_.push_back(op);
  return op;
}

void Engine::advanceAsyncLoads() {
  // One asynchronous load progresses at a time, as on a device; it completes on a later frame.
  if (asyncLoads_.empty()) return;
  auto op = asyncLoads_.front();
  if (--op->framesLeft_ > 0) {
    // With three frames, progress reads 0.3 and then 0.6; the third call performs the load and
    // sets 1.
    op->progress_ = 0.9f * static_cast<float>(kAsyncLoadFrames - op->framesLeft_) / kAsyncLoadFrames;
    return;
  }
  // Taken off the list first, since a failed build clears the list.
  asyncLoads_.erase(asyncLoads_.begin());
  performLoad(op->buildIndex_, op->mode_);
  op->progress_ = 1.0f;
  op->done_ = true;
  // Moved out and run last, so a callback sees the operation as done.
  auto callbacks = std::move(op->completed_);
  for (auto& fn : callbacks) fn();
}

void Engine::performLoad(int index, LoadSceneMode mode) {
  const SceneEntry* entry = sceneEntry(index);
  if (!entry) return;
  const SceneEntry copy = *entry; // the builder may register scenes
  if (mode == LoadSceneMode::Single) {
    // Modules are told while the old objects still exist.
    for (EngineModule* m : std::vector<EngineModule*>(modules_)) m->sceneUnloading();
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject* g = objects_[i].get();
      if (g && !g->destroyed_ && !g->persistent_ && !g->transform_.parent()) destroyObjectTree(*g);
    }
    // Asynchronous loads started by the old scene still complete; queued single loads too.
    loaded_.clear();
  }
  const int handle = nextSceneHandle_++;
  if (mode == LoadSceneMode::Single)
    loaded_.insert(loaded_.begin(), {handle, copy.buildIndex, copy.name});
  else
    loaded_.push_back({handle, copy.buildIndex, copy.name});

  const int previousBuilding = buildingScene_;
  buildingScene_ = handle;
  // Holds back the awakes of everything the builder creates until endBatch() below.
  beginBatch();
  std::optional<std::string> error;
  try {
    if (copy.builder) copy.builder();
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  // Reset before the awakes run. An object without a parent created in an awake of an additive
  // scene therefore belongs to the active scene, not to the one just loaded.
  buildingScene_ = previousBuilding;
  if (error) {
    Log::error("Building scene " + copy.name + " failed: " + *error);
    // The objects built so far go before their creation steps run: nothing of a half-built
    // scene starts, and nothing queued loads after it.
    discardScene(handle);
    pendingLoads_.clear();
    asyncLoads_.clear();
    sceneLoadFailure_ = SceneLoadFailure{copy.buildIndex, copy.name, *error};
    // Still needed to bring the depth back down; queued references to the discarded objects read
    // null and are skipped.
    endBatch();
    return;
  }
  // Awake and onEnable run here, before the modules hear of the scene; start waits for the next
  // start step.
  endBatch();
  for (EngineModule* m : std::vector<EngineModule*>(modules_)) m->sceneLoaded(copy.buildIndex);
}

void Engine::discardScene(int handle) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* g = objects_[i].get();
    // Objects made persistent while building carry another handle and are left alone.
    if (g && !g->destroyed_ && g->sceneHandle_ == handle && !g->transform_.parent()) destroyObjectTree(*g);
  }
  loaded_.erase(
      std::remove_if(loaded_.begin(), loaded_.end(), [handle](const LoadedScene& s) { return s.handle == handle; }),
      loaded_.end());
}

SceneInfo Engine::activeScene() const {
  if (loaded_.empty()) return {};
  return {loaded_.front().buildIndex, loaded_.front().name};
}

std::vector<SceneInfo> Engine::loadedScenes() const {
  std::vector<SceneInfo> out;
  // Leaves out the untitled starting scene, whose index is -1.
  for (const auto& s : loaded_)
    if (s.buildIndex >= 0) out.push_back({s.buildIndex, s.name});
  return out;
}

// ---------------------------------------------------------------------------------------
// Broadcasts

void Engine::notifyApplicationPause(bool paused) {
  // A copy, because a hook may switch behaviours on or off and so change the registry; on_ is
  // checked again for each one.
  const std::vector<Behaviour*> list = registry_;
  for (Behaviour* b : list) {
    if (!b || !b->on_) continue;
    try {
      b->onApplicationPause(paused);
    } catch (const std::exception& e) {
      logHookException("onApplicationPause", b->gameObject().name(), e.what());
    }
  }
}

// Uses the same pass as the updates, so a behaviour draws only after its start step.
void Engine::dispatchOnGUI() { runHookList(Behaviour::kOnGUIHook, "onGUI", &Behaviour::onGUI); }

} // namespace engine
