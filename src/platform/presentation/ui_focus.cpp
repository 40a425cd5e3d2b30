// Keyboard and controller focus: the visible focusable widgets, moves by direction or in tab
// order, and activation of the focused one.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/presentation/ui_tree.h"

namespace platform {

using detail::uiState;
using engine::Vec2;

namespace {

bool focusable(const Selectable& s) {
  if (s.focusable) return true;
  const Canvas* c = Canvas::of(s.gameObject());
  return c && c->navigable;
}

bool usable(const Selectable* s) { return s && s->isActiveAndEnabled() && s->isInteractable() && focusable(*s); }

Rect rectOf(const Selectable& s) { return RectTransform::of(s.gameObject()).screenRect(); }

// The focusable widgets that are drawn now, in draw order, each once. Walked only when a
// navigation input arrives, not every frame.
std::vector<Selectable*> candidates() {
  std::vector<Selectable*> out;
  for (const detail::UiItem& item : detail::collectUi()) {
    if (!item.blocksRaycasts || !item.graphic->isActiveAndEnabled()) continue;
    Selectable* s = detail::selectableFor(item.graphic->gameObject());
    if (!usable(s) || std::find(out.begin(), out.end(), s) != out.end()) continue;
    out.push_back(s);
  }
  return out;
}

// Reading order: rows from the top, left to right within a row.
bool readsBefore(Selectable* a, Selectable* b) {
  const Vec2 ca = rectOf(*a).center(), cb = rectOf(*b).center();
  if (std::fabs(ca.y - cb.y) > 1.0f) return ca.y > cb.y;
  return ca.x < cb.x;
}

std::vector<Selectable*> inReadingOrder() {
  auto list = candidates();
  std::stable_sort(list.begin(), list.end(), readsBefore);
  return list;
}

void focus(Selectable* s) {
  uiState().navFocus = s;
  uiState().hadFocus = s != nullptr;
}

bool focusFirst() {
  const auto list = inReadingOrder();
  focus(list.empty() ? nullptr : list.front());
  return !list.empty();
}

} // namespace

Selectable* EventSystem::navigationFocus() {
  Selectable* s = uiState().navFocus.get();
  return usable(s) ? s : nullptr;
}

void EventSystem::setNavigationFocus(Selectable* s) {
  if (!s || usable(s)) focus(s);
}

void EventSystem::moveFocus(Vec2 dir) {
  Selectable* from = navigationFocus();
  if (!from) {
    focusFirst();
    return;
  }
  const Vec2 at = rectOf(*from).center();
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : candidates()) {
    if (s == from) continue;
    const Vec2 to = rectOf(*s).center();
    const Vec2 d{to.x - at.x, to.y - at.y};
    const float along = d.x * dir.x + d.y * dir.y;
    if (along <= 1.0f) continue; // not in that direction
    const float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // Straight ahead wins over a nearer widget far off to the side.
    const float score = along + across * 4.0f;
    if (score < bestScore) bestScore = score, best = s;
  }
  if (best) focus(best);
}

void EventSystem::focusNext(bool backwards) {
  const auto list = inReadingOrder();
  if (list.empty()) return;
  auto it = std::find(list.begin(), list.end(), navigationFocus());
  if (it == list.end()) {
    focus(backwards ? list.back() : list.front());
    return;
  }
  const auto n = static_cast<long>(list.size());
  const long i = (std::distance(list.begin(), it) + (backwards ? n - 1 : 1)) % n;
  focus(list[static_cast<std::size_t>(i)]);
}

void EventSystem::submitFocus() {
  Selectable* s = navigationFocus();
  if (!s) {
    focusFirst();
    return;
  }
  engine::Ref<Selectable> keep(s);
  s->submitFocus();
}

namespace detail {

namespace {
// A stick push past this reads as one step; it must come back inside before the next.
constexpr float kStickStep = 0.6f;
constexpr float kStickRelease = 0.3f;

int stickEdge(float value, float& latch) {
  if (latch != 0 && std::fabs(value) < kStickRelease) latch = 0;
  if (latch == 0 && std::fabs(value) >= kStickStep) {
    latch = value > 0 ? 1.0f : -1.0f;
    return static_cast<int>(latch);
  }
  return 0;
}
} // namespace

void stepFocusNavigation() {
  using engine::Input;
  using engine::KeyCode;
  namespace a = engine::actions;
  UiState& st = uiState();
  // The focused widget went away with its screen: the next screen's first widget takes it.
  if (st.hadFocus && !EventSystem::navigationFocus()) focusFirst();

  Vec2 dir{0, 0};
  if (Input::getKeyDown(KeyCode::UpArrow) || Input::getButtonDown(a::kNavigateUp)) dir = {0, 1};
  if (Input::getKeyDown(KeyCode::DownArrow) || Input::getButtonDown(a::kNavigateDown)) dir = {0, -1};
  if (Input::getKeyDown(KeyCode::LeftArrow) || Input::getButtonDown(a::kNavigateLeft)) dir = {-1, 0};
  if (Input::getKeyDown(KeyCode::RightArrow) || Input::getButtonDown(a::kNavigateRight)) dir = {1, 0};
  if (const int x = stickEdge(Input::getAxis(a::kNavigateX), st.stickLatch.x)) dir = {static_cast<float>(x), 0};
  if (const int y = stickEdge(Input::getAxis(a::kNavigateY), st.stickLatch.y)) dir = {0, static_cast<float>(y)};

  // A text field being edited keeps Enter and the keys for itself; the arrows move its caret.
  if (InputField* field = st.focused.get()) {
    if (Input::getKeyDown(KeyCode::LeftArrow)) field->moveCaret(-1);
    if (Input::getKeyDown(KeyCode::RightArrow)) field->moveCaret(1);
    if (Input::getKeyDown(KeyCode::UpArrow)) field->setCaretPosition(0);
    if (Input::getKeyDown(KeyCode::DownArrow)) field->setCaretPosition(field->characterCount());
    return;
  }
  if (dir.x != 0 || dir.y != 0) EventSystem::moveFocus(dir);
  if (Input::getKeyDown(KeyCode::Tab))
    EventSystem::focusNext(Input::getKey(KeyCode::LeftShift) || Input::getKey(KeyCode::RightShift));
  if (Input::getButtonDown(a::kSubmit)) EventSystem::submitFocus();
}

} // namespace detail
} // namespace platform
