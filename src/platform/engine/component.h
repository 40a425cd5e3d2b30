#pragma once
// Components attach to scene objects; behaviours are components with an enabled flag, the
// lifecycle hooks, timed calls by name and waiting routines.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/contacts.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace engine {

class GameObject;
class Transform;
namespace detail {
class TypeMatches;
}

class Component : public Object {
public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool compareTag(std::string_view t) const;

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const;

private:
  friend class GameObject;
  friend class Engine;
  friend class TypeLists;
  GameObject* owner_ = nullptr;
  std::uint64_t attachOrder_ = 0;              // keeps the per-type lists in attach order
  detail::TypeMatches* typeMatches_ = nullptr; // set on attach
};

class Behaviour : public Component {
public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object active in the hierarchy, and its creation step has run.
  bool isActiveAndEnabled() const { return on_; }

  // Timed calls by name on scaled time: they stand still while the time scale is 0, keep
  // running while the behaviour is disabled or its object inactive, and die with the behaviour.
  // Several pending calls of one name coexist and each fires.
  void invoke(std::string name, float delaySeconds, std::function<void()> fn);
  // First after firstDelay seconds, then every period seconds (at most once per frame).
  void invokeRepeating(std::string name, float firstDelay, float period, std::function<void()> fn);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();
  bool isInvoking(std::string_view name) const;
  bool isInvoking() const;

  // Waiting routines: the routine runs at once up to its first wait. Routines stop when the
  // object is deactivated or destroyed (not when only the behaviour is disabled).
  RoutineHandle startRoutine(Routine routine);
  // Resumes a stopped routine where it stopped; does nothing for a running or finished one.
  RoutineHandle startRoutine(const RoutineHandle& stored);
  void stopRoutine(const RoutineHandle& handle);
  void stopAllRoutines();

protected:
  Behaviour() = default;

  // Lifecycle hooks, in the order a behaviour sees them.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() { unusedHooks_ |= kFixedUpdateHook; }
  virtual void update() { unusedHooks_ |= kUpdateHook; }
  virtual void lateUpdate() { unusedHooks_ |= kLateUpdateHook; }
  virtual void onDisable() {}
  virtual void onDestroy() {}

public:
  // Contact hooks, raised by the physics step on the behaviours of both objects (and on the
  // object carrying the rigid body), also on disabled behaviours so a contact can enable one.
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onCollisionStay(const Collision& /*collision*/) {}
  virtual void onCollisionExit(const Collision& /*collision*/) {}
  // The application was paused (true) or resumed (false).
  virtual void onApplicationPause(bool /*paused*/) {}
  // Immediate-mode drawing, called by the user-interface pass every frame (only for behaviours
  // that have it: the default marks the hook unused).
  virtual void onGUI() { unusedHooks_ |= kOnGUIHook; }

private:
  friend class Engine;
  friend class GameObject;
  enum : unsigned { kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4, kOnGUIHook = 8 };

  bool enabled_ = true;
  bool awoken_ = false;
  bool on_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  unsigned unusedHooks_ = 0;
  int registryIndex_ = -1;
  int invokeHead_ = -1; // first pending timed call (a list threaded through the engine's slots)
  int routineCount_ = 0;
};

} // namespace engine
