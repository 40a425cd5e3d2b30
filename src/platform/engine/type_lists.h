#pragma once
// Per-type lists of components, so that looking up every component of a type reads a short
// list instead of scanning every object and casting each of its components.
//
// A list is made the first time its type is looked up and kept from then on: every component
// attached afterwards joins the lists of the types it is (a type's place in the lists of its
// bases is decided once per concrete type). Entries stay in creation order (object created
// first, then the order of the object's components); destroyed components leave at the end of
// the frame they were destroyed in.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

namespace detail {
int nextTypeSlot();
// A small number per looked-up type, the same for every engine in the process.
template <class T>
int typeSlot() {
  static const int slot = nextTypeSlot();
  return slot;
}
template <class T>
void* castTo(Component* c) {
  return dynamic_cast<T*>(c);
}

// What one concrete component type is, per looked-up type: learnt by one cast the first time
// the pair meets, so later lookups compare a byte instead of casting.
class TypeMatches {
public:
  // -1 not yet known, 0 is not one, 1 is one.
  signed char& at(int slot) {
    const auto i = static_cast<size_t>(slot);
    if (i >= bySlot_.size()) bySlot_.resize(i + 1, -1);
    return bySlot_[i];
  }

private:
  std::vector<signed char> bySlot_;
};
// The table of a concrete type; it lives as long as the process.
TypeMatches& typeMatchesOf(const std::type_info& type);

// The component as T, or null.
template <class T>
T* componentAs(Component& c, TypeMatches& matches) {
  signed char& known = matches.at(typeSlot<T>());
  if (known == 0) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) {
    if (known == 1) return static_cast<T*>(&c);
  }
  T* p = dynamic_cast<T*>(&c);
  known = p ? 1 : 0;
  return p;
}
} // namespace detail

class TypeLists {
public:
  struct Entry {
    std::uint64_t objectOrder; // creation number of the owning object
    std::uint64_t order;       // attach number of the component
    Component* component;
    void* asType; // the component as the list's type
  };
  using Cast = void* (*)(Component*);
  using Visit = void (*)(void* ctx, void (*add)(void*, Component*));

  // The list of T: made on first use from every component there is.
  template <class T, class ForEachComponent>
  const std::vector<Entry>& of(ForEachComponent&& forEachComponent) {
    const auto slot = static_cast<size_t>(detail::typeSlot<T>());
    if (slot < lists_.size() && lists_[slot]) return lists_[slot]->entries;
    List& list = make(slot, &detail::castTo<T>);
    forEachComponent([&](Component& c) { add(list, slot, c); });
    return list.entries;
  }

  // A component was attached: it joins the lists of its types.
  void attached(Component& c);
  // A component (or its object) was destroyed: its entries go at the next compact().
  void destroyed() { holes_ = true; }
  // Drops entries of destroyed components; called while they can still be read.
  void compact();
  void clear();

private:
  struct List {
    Cast cast;
    std::vector<Entry> entries;
  };
  List& make(size_t slot, Cast cast);
  void add(List& list, size_t slot, Component& c);

  std::vector<std::unique_ptr<List>> lists_; // by type slot
  std::uint64_t nextOrder_ = 1;
  bool holes_ = false;
};

} // namespace engine
