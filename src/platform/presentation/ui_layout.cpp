// Widget rectangles: anchors inside the parent, canvas scaling, group alpha, draw order.

#include <algorithm>
#include <cmath>

#include "platform/presentation/ui_tree.h"
#include "platform/window.h"

namespace platform {

using engine::GameObject;
using engine::Vec2;

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = anchor;
  pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  sizeDelta = {-(left + right), -(bottom + top)};
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

Rect RectTransform::parentRect() const {
  if (engine::Transform* p = transform().parent())
    if (auto* prt = p->gameObject().getComponent<RectTransform>()) return prt->rectInCanvas();
  if (Canvas* c = Canvas::of(gameObject())) return c->canvasRect();
  return {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

namespace {
// A widget's rectangle inside its parent's rectangle (both in canvas units).
Rect placedIn(const RectTransform& rt, const Rect& pr) {
  const float minX = pr.x + rt.anchorMin.x * pr.width, maxX = pr.x + rt.anchorMax.x * pr.width;
  const float minY = pr.y + rt.anchorMin.y * pr.height, maxY = pr.y + rt.anchorMax.y * pr.height;
  Rect r;
  r.width = std::max(0.0f, maxX - minX + rt.sizeDelta.x);
  r.height = std::max(0.0f, maxY - minY + rt.sizeDelta.y);
  const float refX = minX + (maxX - minX) * rt.pivot.x + rt.anchoredPosition.x;
  const float refY = minY + (maxY - minY) * rt.pivot.y + rt.anchoredPosition.y;
  r.x = refX - r.width * rt.pivot.x;
  r.y = refY - r.height * rt.pivot.y;
  return r;
}
} // namespace

Rect RectTransform::rectInCanvas() const {
  if (auto* c = gameObject().getComponent<Canvas>(); c && !transform().parent()) return c->canvasRect();
  return placedIn(*this, parentRect());
}

Rect RectTransform::screenRect() const {
  Canvas* c = Canvas::of(gameObject());
  const float s = c ? c->scaleFactor() : 1.0f;
  Rect r = rectInCanvas();
  r = {r.x * s, r.y * s, r.width * s, r.height * s};
  // Local scale about the pivot, through every widget parent (tweens scale buttons).
  const engine::Transform* t = &transform();
  while (t) {
    const engine::Vec3 sc = t->localScale();
    if (sc.x != 1 || sc.y != 1) {
      const auto* rt = t->gameObject().getComponent<RectTransform>();
      if (!rt) break;
      const Rect own = rt->rectInCanvas();
      const Vec2 pivotPx{(own.x + own.width * rt->pivot.x) * s, (own.y + own.height * rt->pivot.y) * s};
      r.x = pivotPx.x + (r.x - pivotPx.x) * sc.x;
      r.y = pivotPx.y + (r.y - pivotPx.y) * sc.y;
      r.width *= sc.x;
      r.height *= sc.y;
    }
    t = t->parent();
  }
  return r;
}

engine::Vec2 RectTransform::drawScale() const {
  engine::Vec2 k{1, 1};
  for (const engine::Transform* t = &transform(); t && t->gameObject().getComponent<RectTransform>(); t = t->parent()) {
    const engine::Vec3 sc = t->localScale();
    k.x *= sc.x;
    k.y *= sc.y;
  }
  return k;
}

RectTransform& RectTransform::of(GameObject& go) {
  if (auto* rt = go.getComponent<RectTransform>()) return *rt;
  return go.addComponent<RectTransform>();
}

void Canvas::awake() {
  Presentation::ensure();
  RectTransform::of(gameObject());
}

float Canvas::scaleFactor() const {
  const float w = static_cast<float>(std::max(1, engine::Screen::width()));
  const float h = static_cast<float>(std::max(1, engine::Screen::height()));
  const float lw = std::log2(w / std::max(1.0f, referenceResolution.x));
  const float lh = std::log2(h / std::max(1.0f, referenceResolution.y));
  return std::exp2(lw + (lh - lw) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

Rect Canvas::canvasRect() const {
  const float s = scaleFactor();
  return {0, 0, engine::Screen::width() / s, engine::Screen::height() / s};
}

Canvas* Canvas::of(const GameObject& go) {
  const engine::Transform* t = &go.transform();
  Canvas* found = nullptr;
  while (t) {
    if (auto* c = t->gameObject().getComponent<Canvas>()) found = c;
    t = t->parent();
  }
  return found;
}

Canvas& Canvas::create(std::string name, int order) {
  GameObject& go = GameObject::create(std::move(name));
  go.setLayer(5);
  Canvas& c = go.addComponent<Canvas>();
  c.sortingOrder = order;
  RectTransform::of(go).stretch();
  return c;
}

void Graphic::awake() {
  Presentation::ensure();
  RectTransform::of(gameObject());
}

RectTransform& Graphic::rectTransform() const { return RectTransform::of(gameObject()); }

namespace {
// Product of the enabled canvas groups' alpha, and whether they all block and interact.
struct GroupState {
  float alpha = 1;
  bool blocks = true;
  bool interactable = true;
};
GroupState groupsAbove(const GameObject& go) {
  GroupState s;
  for (const engine::Transform* t = &go.transform(); t; t = t->parent()) {
    const auto* g = t->gameObject().getComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    s.blocks = s.blocks && g->blocksRaycasts;
    s.interactable = s.interactable && g->interactable;
    if (g->ignoreParentGroups) break;
  }
  return s;
}
} // namespace

Color Graphic::effectiveColor() const {
  Color c = color * tint;
  c.w *= groupsAbove(gameObject()).alpha;
  return c;
}

bool Selectable::isInteractable() const {
  return interactable && isActiveAndEnabled() && groupsAbove(gameObject()).interactable;
}

void Selectable::lateUpdate() {
  Graphic* g = targetGraphic.get();
  if (!g) g = getComponent<Graphic>();
  if (!g) return;
  g->tint = isInteractable() ? colors::white : Color(0.6f, 0.6f, 0.6f, 0.6f);
}

namespace detail {

namespace {
// One walk of a canvas tree, top down: each widget's rectangle comes from its parent's, so
// the walk costs one placement per widget instead of one per ancestor.
struct TreeWalk {
  Rect canvasRect; // what a child of an object without a RectTransform is placed in
  float scale = 1; // screen pixels per canvas unit
  std::vector<UiItem>* out = nullptr;
};

Rect toScreen(const Rect& r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

constexpr float kFolded = 1e-3f; // a scale or a size in pixels below which nothing shows

// `rc` is the object's rectangle in canvas units; `scaled` says whether it or a widget above
// it has a local scale, whose pivots only screenRect() follows.
void collectTree(const TreeWalk& w, engine::Transform& t, const Rect& rc, bool scaled, Rect clip, bool clipped) {
  GameObject& go = t.gameObject();
  if (!go.activeSelf()) return;
  const RectTransform* rt = go.getComponent<RectTransform>();
  const engine::Vec3 sc = t.localScale();
  // A widget folded flat (a panel collapsed to scale 0) shows nothing of itself or its content.
  if (rt && (std::abs(sc.x) < kFolded || std::abs(sc.y) < kFolded)) return;
  scaled = scaled || sc.x != 1 || sc.y != 1;
  auto screenRect = [&] { return rt && !scaled ? toScreen(rc, w.scale) : RectTransform::of(go).screenRect(); };
  if (auto* sr = go.getComponent<ScrollRect>(); sr && sr->enabled()) {
    const Rect r = screenRect();
    if (clipped) {
      const float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
      const float x1 = std::min(clip.xMax(), r.xMax()), y1 = std::min(clip.yMax(), r.yMax());
      clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    } else {
      clip = r;
    }
    clipped = true;
  }
  bool drawsBox = false;
  for (Graphic* g : go.getComponents<Graphic>()) {
    if (!g->enabled()) continue;
    const GroupState gs = groupsAbove(go);
    w.out->push_back({g, screenRect(), clip, clipped, gs.alpha, gs.blocks});
    drawsBox = true;
  }
  // The content of a panel or view with no area (sized or clipped to nothing) stays hidden.
  if (drawsBox) {
    const Rect own = screenRect();
    if (own.width < kFolded || own.height < kFolded) return;
  }
  if (clipped && (clip.width < kFolded || clip.height < kFolded)) return;
  // A graphic or scroll view may have just been given its RectTransform above.
  const RectTransform* now = rt ? rt : go.getComponent<RectTransform>();
  const Rect inside = rt ? rc : now ? now->rectInCanvas() : w.canvasRect;
  for (engine::Transform* child : t.children()) {
    const auto* crt = child->gameObject().getComponent<RectTransform>();
    collectTree(w, *child, crt ? placedIn(*crt, inside) : inside, scaled, clip, clipped);
  }
}
} // namespace

std::vector<UiItem> collectUi() {
  std::vector<Canvas*> canvases;
  for (Canvas* c : engine::findObjectsOfType<Canvas>())
    if (c->enabled() && Canvas::of(c->gameObject()) == c) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiItem> out;
  for (Canvas* c : canvases) {
    const TreeWalk w{c->canvasRect(), c->scaleFactor(), &out};
    collectTree(w, c->transform(), RectTransform::of(c->gameObject()).rectInCanvas(), false, {}, false);
  }
  return out;
}

} // namespace detail

} // namespace platform
