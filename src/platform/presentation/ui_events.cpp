// The event system: pointers to the top-most widget, captures while held, keyboard entry to
// the focused text field.

#include <algorithm>

#include "platform/presentation/ui_tree.h"
#include "platform/window.h"

namespace platform {

using detail::PointerEvent;
using detail::uiState;
using engine::Vec2;

// Queues pointer, wheel and text input, then turns it into widget calls when dispatchUiEvents
// runs. The input entry points only append to the queue in the shared UiState; handle later takes
// the events in order of arrival. A press raycasts for its widget and records a capture for that
// pointer, so later moves and the release go to the pressed widget wherever the pointer is by
// then. Text, backspace and submit skip the raycast and go to the focused field.
void Selectable::awake() { Presentation::ensure(); }

void EventSystem::pointerDown(Vec2 p, int id) { uiState().queue.push_back({PointerEvent::Down, p, id}); }
void EventSystem::pointerMove(Vec2 p, int id) { uiState().queue.push_back({PointerEvent::Move, p, id}); }
void EventSystem::pointerUp(Vec2 p, int id) { uiState().queue.push_back({PointerEvent::Up, p, id}); }
void EventSystem::scrollWheel(Vec2 p, float delta) { uiState().queue.push_back({PointerEvent::Scroll, p, 0, delta}); }
void EventSystem::textEntered(std::string utf8) {
  uiState().queue.push_back({PointerEvent::Text, {0, 0}, 0, 0, std::move(utf8)});
}
void EventSystem::backspace() { uiState().queue.push_back({PointerEvent::Backspace}); }
void EventSystem::submit() { uiState().queue.push_back({PointerEvent::Submit}); }

// Walks the items from last drawn to first, so the graphic on top wins. The clip test keeps rows
// scrolled out of a view from being hit. A graphic with no Selectable above it still ends the
// search and covers what lies beneath.
Graphic* EventSystem::raycast(Vec2 p) {
  detail::arrangeLayouts(); // a row added since the frame's pass is hit where it will be drawn
  const auto items = detail::collectUi();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
    if (!it->graphic->isActiveAndEnabled()) continue;
    if (it->clipped && !it->clip.contains(p)) continue;
    if (it->rect.contains(p)) return it->graphic;
  }
  return nullptr;
}

// True from a press that hit a graphic until that pointer's release; moves do not change it.
bool EventSystem::isPointerOverWidget(int id) {
  const auto& v = uiState().pointersOverWidgets;
  return std::find(v.begin(), v.end(), id) != v.end();
}

InputField* EventSystem::focused() { return uiState().focused.get(); }
void EventSystem::setFocused(InputField* f) { uiState().focused = f; }

namespace detail {

UiState& uiState() {
  static UiState s;
  return s;
}

// Climbing lets a press on a button's label find the button. A disabled Selectable is passed over,
// so one further up can answer instead.
Selectable* selectableFor(engine::GameObject& go) {
  for (engine::Transform* t = &go.transform(); t; t = t->parent())
    for (Selectable* s : t->gameObject().getComponents<Selectable>())
      if (s->enabled()) return s;
  return nullptr;
}

namespace {
UiState::Capture* captureOf(int pointer) {
  for (auto& c : uiState().captures)
    if (c.pointer == pointer) return &c;
  return nullptr;
}

void handle(const PointerEvent& e) {
  UiState& st = uiState();
  switch (e.kind) {
  case PointerEvent::Down: {
    if (e.pointer == 0) engine::Input::setMousePosition(e.pos);
    // Pointing takes over from the keyboard: the focus ring goes until a key asks again.
    st.navFocus = {};
    // Must be cleared together with navFocus, or stepFocusNavigation would take the focus for lost
    // and focus the first widget.
    st.hadFocus = false;
    Graphic* hit = EventSystem::raycast(e.pos);
    Selectable* s = hit ? selectableFor(hit->gameObject()) : nullptr;
    if (s && !s->isInteractable()) s = nullptr; // swallowed by the disabled widget
    // A second press without a release replaces the old capture, keeping one per pointer.
    std::erase_if(st.captures, [&](const UiState::Capture& c) { return c.pointer == e.pointer; });
    st.captures.push_back({e.pointer, engine::Ref<Selectable>(s), hit != nullptr});
    if (hit) st.pointersOverWidgets.push_back(e.pointer);
    // A press anywhere but on the focused field ends its editing.
    if (InputField* f = st.focused.get(); f && s != f) f->deactivate();
    if (s) s->pointerDown(e.pos);
    break;
  }
  case PointerEvent::Move: {
    if (e.pointer == 0) engine::Input::setMousePosition(e.pos);
    if (auto* c = captureOf(e.pointer))
      if (Selectable* s = c->target.get(); s && s->isInteractable()) s->pointerDrag(e.pos);
    break;
  }
  case PointerEvent::Up: {
    if (e.pointer == 0) engine::Input::setMousePosition(e.pos);
    std::erase(st.pointersOverWidgets, e.pointer);
    auto* c = captureOf(e.pointer);
    if (!c) break;
    // Copied out first, because the erase below invalidates what c points at.
    engine::Ref<Selectable> target = c->target;
    std::erase_if(st.captures, [&](const UiState::Capture& k) { return k.pointer == e.pointer; });
    Selectable* s = target.get();
    if (!s) break;
    Graphic* hit = EventSystem::raycast(e.pos);
    const bool inside = hit && selectableFor(hit->gameObject()) == s;
    // A widget that stopped being interactable during the hold still gets its release, but with
    // inside false, so the hold ends without a click.
    if (s->isActiveAndEnabled()) s->pointerUp(e.pos, inside && s->isInteractable());
    break;
  }
  case PointerEvent::Scroll: {
    Graphic* hit = EventSystem::raycast(e.pos);
    // The wheel over a row reaches the view around it. A view that is not interactable is passed
    // over for one further up.
    for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
      if (auto* sr = t->gameObject().getComponent<ScrollRect>(); sr && sr->isInteractable()) {
        sr->scroll(e.delta);
        break;
      }
    break;
  }
  case PointerEvent::Text:
    if (InputField* f = st.focused.get(); f && f->isInteractable()) f->typeText(e.text);
    break;
  case PointerEvent::Backspace:
    if (InputField* f = st.focused.get(); f && f->isInteractable()) f->backspace();
    break;
  case PointerEvent::Submit:
    if (InputField* f = st.focused.get()) f->submit();
    break;
  }
}
} // namespace

void dispatchUiEvents() {
  UiState& st = uiState();
  // Handlers may queue more (a click that types); take the current batch only.
  std::deque<PointerEvent> batch;
  batch.swap(st.queue);
  for (const PointerEvent& e : batch) handle(e);
  // A captured widget that went away releases its pointer.
  std::erase_if(st.captures, [](const UiState::Capture& c) { return c.target && !c.target->isActiveAndEnabled(); });
}

} // namespace detail
} // namespace platform
