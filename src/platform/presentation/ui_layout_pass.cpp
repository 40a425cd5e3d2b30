// The layout pass: lists (layout groups) are arranged only when something that places them
// changed since they were last arranged, so an unchanged canvas costs a comparison per list.

#include <algorithm>

#include "platform/presentation/ui_tree.h"

namespace platform {

// The private bookkeeping of canvases and layout groups, kept by the pass.
struct CanvasLayoutAccess {
  static std::vector<float>& arranged(LayoutGroup& g) { return g.arranged_; }
  static void countPass(Canvas& c) { ++c.layoutPasses_; }
};

namespace {

void push(std::vector<float>& out, engine::Vec2 v) {
  out.push_back(v.x);
  out.push_back(v.y);
}

// Everything the arrangement reads or writes: the group's settings, its own placement and
// parent size (screen size included), and each child's activity and placement. Equal inputs
// arrange to what is already there.
void inputsOf(const LayoutGroup& g, std::vector<float>& out) {
  out.clear();
  out.push_back(g.vertical ? 1.0f : 0.0f);
  out.push_back(g.spacing);
  out.push_back(g.padding);
  out.push_back(g.fitContent ? 1.0f : 0.0f);
  out.push_back(g.expandChildWidth ? 1.0f : 0.0f);
  const RectTransform& own = RectTransform::of(g.gameObject());
  push(out, own.anchorMin);
  push(out, own.anchorMax);
  push(out, own.sizeDelta);
  if (g.fitContent) {
    const Rect pr = own.parentRect();
    out.push_back(pr.width);
    out.push_back(pr.height);
  }
  for (engine::Transform* child : g.transform().children()) {
    engine::GameObject& go = child->gameObject();
    out.push_back(go.activeSelf() ? 1.0f : 0.0f);
    if (!go.activeSelf()) continue;
    const RectTransform& k = RectTransform::of(go);
    push(out, k.anchorMin);
    push(out, k.anchorMax);
    push(out, k.pivot);
    push(out, k.anchoredPosition);
    push(out, k.sizeDelta);
  }
}

int depthOf(const engine::Transform& t) {
  int d = 0;
  for (const engine::Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

struct Pending {
  LayoutGroup* group;
  Canvas* canvas;
  int depth;
};

} // namespace

namespace detail {

void arrangeLayouts() {
  std::vector<Pending> groups;
  for (LayoutGroup* g : engine::findObjectsOfType<LayoutGroup>())
    if (g->isActiveAndEnabled())
      if (Canvas* c = Canvas::of(g->gameObject())) groups.push_back({g, c, depthOf(g->transform())});
  if (groups.empty()) return;
  // Rows before the lists that fit them.
  std::stable_sort(groups.begin(), groups.end(), [](const Pending& a, const Pending& b) { return a.depth > b.depth; });
  std::vector<float> now;
  std::vector<Canvas*> counted;
  // A list's new size moves the lists inside its parent: a second round settles nesting.
  for (int round = 0; round < 2; ++round) {
    bool changed = false;
    for (const Pending& p : groups) {
      inputsOf(*p.group, now);
      std::vector<float>& last = CanvasLayoutAccess::arranged(*p.group);
      if (now == last) continue;
      p.group->arrange();
      inputsOf(*p.group, last);
      changed = true;
      if (std::find(counted.begin(), counted.end(), p.canvas) == counted.end()) {
        counted.push_back(p.canvas);
        CanvasLayoutAccess::countPass(*p.canvas);
      }
    }
    if (!changed) break;
  }
}

} // namespace detail

void LayoutGroup::arrange() {
  RectTransform& own = RectTransform::of(gameObject());
  float along = padding;
  std::vector<RectTransform*> kids;
  for (engine::Transform* child : transform().children())
    if (child->gameObject().activeSelf()) kids.push_back(&RectTransform::of(child->gameObject()));
  for (std::size_t i = 0; i < kids.size(); ++i) {
    RectTransform& k = *kids[i];
    if (vertical) {
      // Rows hang from the top edge.
      k.anchorMin = {expandChildWidth ? 0.0f : 0.5f, 1};
      k.anchorMax = {expandChildWidth ? 1.0f : 0.5f, 1};
      k.pivot = {0.5f, 1};
      if (expandChildWidth) k.sizeDelta.x = -2 * padding;
      k.anchoredPosition = {0, -along};
      along += k.sizeDelta.y;
    } else {
      k.anchorMin = {0, expandChildWidth ? 0.0f : 0.5f};
      k.anchorMax = {0, expandChildWidth ? 1.0f : 0.5f};
      k.pivot = {0, 0.5f};
      if (expandChildWidth) k.sizeDelta.y = -2 * padding;
      k.anchoredPosition = {along, 0};
      along += k.sizeDelta.x;
    }
    if (i + 1 < kids.size()) along += spacing;
  }
  along += padding;
  if (!fitContent) return;
  // Grow from the top (or left) edge: the pivot stays, so set the size along the axis.
  if (vertical) {
    const Rect pr = own.parentRect();
    own.sizeDelta.y = along - (own.anchorMax.y - own.anchorMin.y) * pr.height;
  } else {
    const Rect pr = own.parentRect();
    own.sizeDelta.x = along - (own.anchorMax.x - own.anchorMin.x) * pr.width;
  }
}

} // namespace platform
