#pragma once
// A scene object: name, tag, layer, active flag, transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_lists.h"

namespace engine {

class Engine;

class GameObject : public Object {
public:
  // Creates an object in the scene being built, or else the active scene (under parent if given).
  static GameObject& create(std::string name = "GameObject", Transform* parent = nullptr);
  // The first active object with this name; a name with '/' is a path from a root object.
  static GameObject* find(std::string_view nameOrPath);
  static GameObject* findWithTag(std::string_view tag);
  static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

  explicit GameObject(std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // A number that names this object the same way in every run of the same content: a hash of
  // its path of names and sibling positions from its root (for keys saved with the object).
  int stableId() const;

  // The build index of the scene the object belongs to (-1 for persistent objects).
  int sceneBuildIndex() const;
  bool persistent() const { return persistent_; }
  // Being destroyed at the end of this frame (or already destroyed).
  bool destroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (c->alive())
        if (T* p = detail::componentAs<T>(*c, *c->typeMatches_)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (c->alive())
        if (T* p = detail::componentAs<T>(*c, *c->typeMatches_)) out.push_back(p);
    return out;
  }
  // Self first, then descendants depth-first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* p = getComponent<T>()) return p;
    for (Transform* child : transform_.children())
      if (T* p = child->gameObject().getComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // Self first, then up the parents.
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const GameObject& g = t->gameObject();
      if (!includeInactive && !g.activeInHierarchy_) continue;
      if (T* p = g.getComponent<T>()) return p;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Delivers a contact to every behaviour of this object (used by the physics step).
  void sendTriggerEnter(Collider& other);
  void sendTriggerStay(Collider& other);
  void sendTriggerExit(Collider& other);
  void sendCollisionEnter(const Collision& c);
  void sendCollisionStay(const Collision& c);
  void sendCollisionExit(const Collision& c);

private:
  friend class Engine;
  friend class Transform;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* p : getComponents<T>()) out.push_back(p);
    for (Transform* child : transform_.children()) child->gameObject().collectInChildren<T>(out, includeInactive);
  }
  void attach(std::unique_ptr<Component> c);
  void hierarchyChanged();
  template <class Fn>
  void forEachBehaviour(Fn&& fn);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool destroyPending_ = false;
  bool destroyed_ = false;
  int sceneHandle_ = 0;
  int index_ = -1; // slot in the engine's object list
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return owner_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent(bool includeInactive) const {
  return owner_->getComponentInParent<T>(includeInactive);
}

} // namespace engine
