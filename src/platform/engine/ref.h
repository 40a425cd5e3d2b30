#pragma once
// Checked references. Every scene object and component owns a life token; a Ref holds the
// token, so it reads as empty from the moment its target is destroyed instead of dangling.

#include <memory>
#include <string>

namespace engine {

class Object;

struct LifeToken {
  Object* target = nullptr;
};

// Base of everything a Ref can point at: scene objects and components.
class Object {
public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // True until the object is destroyed (the token is cleared then).
  bool alive() const { return token_->target != nullptr; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  // A number unique within the process, stable for the object's life.
  unsigned long long instanceId() const { return id_; }

protected:
  // Called by the engine when the object is destroyed: every Ref to it reads empty from now.
  void invalidateRefs() { token_->target = nullptr; }
  friend class Engine;

private:
  std::shared_ptr<LifeToken> token_;
  unsigned long long id_;
};

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : token_(target ? static_cast<const Object*>(target)->lifeToken() : nullptr) {}
  Ref(T& target) : token_(static_cast<const Object&>(target).lifeToken()) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : token_(other.token()) {}

  T* get() const {
    if (!token_ || !token_->target) return nullptr;
    return static_cast<T*>(token_->target);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { token_.reset(); }

  const std::shared_ptr<LifeToken>& token() const { return token_; }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

  // Built only from a token known to point at a T (see refCast).
  static Ref fromToken(std::shared_ptr<LifeToken> token) {
    Ref r;
    r.token_ = std::move(token);
    return r;
  }

private:
  std::shared_ptr<LifeToken> token_;
};

// Downcast with a type check: empty when the target is not a T (or is gone).
template <class T, class U>
Ref<T> refCast(const Ref<U>& r) {
  U* p = r.get();
  if (!p) return {};
  return Ref<T>(dynamic_cast<T*>(p));
}

} // namespace engine
