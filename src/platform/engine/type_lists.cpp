#include "platform/engine/type_lists.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

#include "platform/engine/game_object.h"

namespace engine {

namespace detail {
int nextTypeSlot() {
  static std::atomic<int> next{0};
  return next++;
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
  lists_[slot] = std::make_unique<List>();
  lists_[slot]->cast = cast;
  return *lists_[slot];
}

std::vector<signed char>& TypeLists::matchesOf(const Component& c) {
  auto& m = matches_[std::type_index(typeid(c))];
  if (m.size() < lists_.size()) m.resize(lists_.size(), -1);
  return m;
}

void TypeLists::add(List& list, size_t slot, Component& c) {
  auto& m = matchesOf(c);
  if (m[slot] == 0) return;
  void* as = list.cast(&c);
  m[slot] = as ? 1 : 0;
  if (!as) return;
  if (c.attachOrder_ == 0) c.attachOrder_ = nextOrder_++;
  const Entry e{c.gameObject().instanceId(), c.attachOrder_, &c, as};
  // Nearly always the newest: append; else keep the order.
  if (list.entries.empty() || before(list.entries.back(), e))
    list.entries.push_back(e);
  else
    list.entries.insert(std::upper_bound(list.entries.begin(), list.entries.end(), e, before), e);
}

void TypeLists::attached(Component& c) {
  c.attachOrder_ = nextOrder_++;
  if (lists_.empty()) return;
  auto& m = matchesOf(c);
  for (size_t slot = 0; slot < lists_.size(); ++slot)
    if (lists_[slot] && m[slot] != 0) add(*lists_[slot], slot, c);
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
