/*
 * Passes creation, activation, timers and routines on to the current Engine, which does the work.
 * Searches walk the engine's object list with a callback, while contacts are handed to the
 * behaviours in this object's own component list. The Component accessors read through the owning
 * object.
 */
#include "platform/engine/game_object.h"

#include <cstdint>

#include "platform/engine/engine_core.h"

namespace engine {

GameObject& GameObject::create(std::string name, Transform* parent) {
  return Engine::current().createObject(std::move(name), parent);
}

GameObject* GameObject::find(std::string_view path) {
  // For "Car/Wheel/Rim" the slash is at 3, so first is "Car" and "Wheel/Rim" goes to the transform
  // search below. Without a slash, first is the whole name and goes unused.
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  GameObject* found = nullptr;
  Engine::current().forEachObject([&](GameObject& g) {
    // The callback cannot end the walk, so once something is found the remaining visits return
    // here. This keeps the first match rather than the last.
    if (found || !g.activeInHierarchy() || g.destroyPending()) return;
    if (slash == std::string_view::npos) {
      if (g.name() == path) found = &g;
    } else if (!g.transform().parent() && g.name() == first) {
      // When a root has the right name but no active object at the rest of the path, found stays
      // null and another root of the same name still gets its turn.
      if (Transform* t = g.transform().find(path.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
        found = &t->gameObject();
    }
  });
  return found;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  Engine::current().forEachObject([&](GameObject& g) {
    if (!found && g.activeInHierarchy() && !g.destroyPending() && g.compareTag(tag)) found = &g;
  });
  return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  Engine::current().forEachObject([&](GameObject& g) {
    if (g.activeInHierarchy() && !g.destroyPending() && g.compareTag(tag)) out.push_back(&g);
  });
  return out;
}

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) { Engine::current().setActive(*this, active); }

// Collects the chain from this object up, then hashes it in reverse so the root comes first.
// Renaming or reordering this object or an ancestor changes the input to the hash, so ids already
// saved would normally stop matching.
int GameObject::stableId() const {
  std::uint32_t h = 2166136261u; // FNV-1a over "name#index/" from the root down
  std::vector<const Transform*> chain;
  for (const Transform* t = &transform_; t; t = t->parent()) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const std::string part = (*it)->gameObject().name() + "#" + std::to_string((*it)->siblingIndex()) + "/";
    // Unsigned bytes keep the hash equal between platforms with signed and unsigned plain char
    // when a name has non-ASCII characters.
    for (unsigned char ch : part) {
      h ^= ch;
      h *= 16777619u;
    }
  }
  // Clears the top bit so the int is never negative: 0x811C9DC5 would give 0x011C9DC5.
  return static_cast<int>(h & 0x7FFFFFFFu);
}

int GameObject::sceneBuildIndex() const { return Engine::current().sceneBuildIndexOf(*this); }

void GameObject::attach(std::unique_ptr<Component> c) { Engine::current().attachComponent(*this, std::move(c)); }

void GameObject::hierarchyChanged() { Engine::current().hierarchyChanged(*this); }

template <class Fn>
void GameObject::forEachBehaviour(Fn&& fn) {
  // Hooks may add components: walk by index over the count at the start.
  const size_t n = components_.size();
  // Components added by a hook lie past n and miss this delivery; the second test ends the loop
  // early if the list has shrunk.
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component& c = *components_[i];
    auto* b = detail::componentAs<Behaviour>(c, *c.typeMatches_);
    // A hook run earlier in this loop may have changed a later behaviour, so its state is tested
    // just before its own call.
    if (b && b->alive() && b->awoken_ && !b->destroyed_) fn(*b);
  }
}

void GameObject::sendTriggerEnter(Collider& other) {
  forEachBehaviour([&](Behaviour& b) { b.onTriggerEnter(other); });
}
void GameObject::sendTriggerStay(Collider& other) {
  forEachBehaviour([&](Behaviour& b) { b.onTriggerStay(other); });
}
void GameObject::sendTriggerExit(Collider& other) {
  forEachBehaviour([&](Behaviour& b) { b.onTriggerExit(other); });
}
void GameObject::sendCollisionEnter(const Collision& c) {
  forEachBehaviour([&](Behaviour& b) { b.onCollisionEnter(c); });
}
void GameObject::sendCollisionStay(const Collision& c) {
  forEachBehaviour([&](Behaviour& b) { b.onCollisionStay(c); });
}
void GameObject::sendCollisionExit(const Collision& c) {
  forEachBehaviour([&](Behaviour& b) { b.onCollisionExit(c); });
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::compareTag(std::string_view t) const { return owner_->compareTag(t); }

Behaviour::~Behaviour() = default;

void Behaviour::setEnabled(bool on) { Engine::current().setBehaviourEnabled(*this, on); }

void Behaviour::invoke(std::string name, float delay, std::function<void()> fn) {
  Engine::current().scheduleInvoke(*this, std::move(name), delay, 0.0, false, std::move(fn));
}

void Behaviour::invokeRepeating(std::string name, float firstDelay, float period, std::function<void()> fn) {
  Engine::current().scheduleInvoke(*this, std::move(name), firstDelay, period, true, std::move(fn));
}

// The last argument tells the two forms apart: false goes with a given name, true with none.
void Behaviour::cancelInvoke(std::string_view name) { Engine::current().cancelInvokes(*this, name, false); }
void Behaviour::cancelInvoke() { Engine::current().cancelInvokes(*this, {}, true); }
bool Behaviour::isInvoking(std::string_view name) const { return Engine::current().isInvoking(*this, name, false); }
bool Behaviour::isInvoking() const { return Engine::current().isInvoking(*this, {}, true); }

RoutineHandle Behaviour::startRoutine(Routine routine) {
  return Engine::current().startRoutine(*this, std::move(routine));
}
RoutineHandle Behaviour::startRoutine(const RoutineHandle& stored) {
  return Engine::current().resumeRoutine(*this, stored);
}
void Behaviour::stopRoutine(const RoutineHandle& handle) { Engine::current().stopRoutine(handle); }
void Behaviour::stopAllRoutines() { Engine::current().stopRoutinesOf(*this); }

} // namespace engine
