/*
 * Keeps one ordered list of components per looked-up type. A component being attached gets its
 * order number and the match table of its concrete type, then is offered to each list already
 * made; add() casts it, remembers the answer and files the entry. Destroyed components only raise
 * a flag, and compact() sweeps them out later.
 */
#include "platform/engine/type_lists.h"

#include <algorithm>
#include <atomic>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/game_object.h"

namespace engine {

namespace detail {
int nextTypeSlot() {
  static std::atomic<int> next{0};
  return next++;
}

TypeMatches& typeMatchesOf(const std::type_info& type) {
  static std::unordered_map<std::type_index, std::unique_ptr<TypeMatches>> tables;
  auto& t = tables[std::type_index(type)];
  if (!t) t = std::make_unique<TypeMatches>();
  return *t;
}
} // namespace detail

namespace {
// Components carry their attach number so that lists made later keep the same order.
bool before(const TypeLists::Entry& a, const TypeLists::Entry& b) {
  if (a.objectOrder != b.objectOrder) return a.objectOrder < b.objectOrder;
  return a.order < b.order;
}
} // namespace

TypeLists::List& TypeLists::make(size_t slot, Cast cast) {
  if (slot >= lists_.size()) lists_.resize(slot + 1);
  // Lists live on the heap, so references to them survive when lists_ grows.
  lists_[slot] = std::make_unique<List>();
  lists_[slot]->cast = cast;
  return *lists_[slot];
}

void TypeLists::add(List& list, size_t slot, Component& c) {
  signed char& known = c.typeMatches_->at(static_cast<int>(slot));
  if (known == 0) return;
  // A known match is still cast, because the entry stores the address as the list's type, which
  // can differ from the Component address.
  void* as = list.cast(&c);
  known = as ? 1 : 0;
  if (!as) return;
  const Entry e{c.gameObject().instanceId(), c.attachOrder_, &c, as};
  // Nearly always the newest: append; else keep the order.
  if (list.entries.empty() || before(list.entries.back(), e))
    list.entries.push_back(e);
  else
    list.entries.insert(std::upper_bound(list.entries.begin(), list.entries.end(), e, before), e);
}

void TypeLists::attached(Component& c) {
  // Both fields must be set before add(), which reads them.
  c.attachOrder_ = nextOrder_++;
  c.typeMatches_ = &detail::typeMatchesOf(typeid(c));
  for (size_t slot = 0; slot < lists_.size(); ++slot)
    if (lists_[slot]) add(*lists_[slot], slot, c);
}

void TypeLists::compact() {
  if (!holes_) return;
  holes_ = false;
  for (auto& list : lists_) {
    if (!list) continue;
    auto& v = list->entries;
    v.erase(std::remove_if(v.begin(), v.end(), [](const Entry& e) { return !e.component->alive(); }), v.end());
  }
}

void TypeLists::clear() {
  for (auto& list : lists_)
    if (list) list->entries.clear();
  holes_ = false;
}

} // namespace engine
