// Widget values and pointer behaviour: fill, buttons, toggles, sliders, scrolling, text entry,
// the on-screen driving controls.

#include <algorithm>
#include <cmath>

#include "platform/presentation/input_mapper.h"
#include "platform/presentation/ui_tree.h"
#include "platform/window.h"

namespace platform {

using engine::Vec2;

// Holds the values behind the widgets and turns pointer and key calls into new values, moved
// anchors and callbacks. The event system calls the pointer methods; the setters of toggles,
// sliders, scroll bars and text fields store a value and notify only when it differs from the old
// one. The lateUpdate methods then bring linked parts such as handles, scrolled content and shown
// text in line with the stored state. Driving controls report to the input mapper instead, and Gui
// appends draw commands to the shared UiState. NaN is replaced before a clamp, which would let it
// through.
void Image::setFillAmount(float f) { fillAmount_ = std::clamp(std::isnan(f) ? 0.0f : f, 0.0f, 1.0f); }

// --- buttons ---

void Button::pointerDown(Vec2) {
  pressed_ = true;
  onPointerDown.invoke();
}

// onPointerUp fires for a release anywhere, onClick only for one inside. pressed_ is cleared
// first, so both handlers see the button as released.
void Button::pointerUp(Vec2, bool inside) {
  pressed_ = false;
  onPointerUp.invoke();
  if (inside) onClick.invoke();
}

void Button::click() {
  if (isInteractable()) onClick.invoke();
}

// --- toggles ---

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  if (Graphic* g = checkmark.get()) g->setEnabled(on);
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  ToggleGroup* g = group_.get();
  // Without allowSwitchOff the active toggle refuses to go off by itself; it goes off when another
  // in the group is turned on.
  if (!on && g && !g->allowSwitchOff && g->activeToggle() == this) return;
  setIsOnWithoutNotify(on);
  // With A on, turning B on stores B first, then switches A off and notifies A, and B's own
  // callback comes last. A's handler therefore already finds B on.
  if (on && g) g->turnedOn(*this);
  onValueChanged.invoke(on);
}

// Leaving the old group before joining keeps the toggle listed once, even when the same group is
// set again. A toggle that joins while on switches the others off.
void Toggle::setGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->remove(*this);
  group_ = group;
  if (group) group->add(*this);
  if (group && isOn_) group->turnedOn(*this);
}

void Toggle::pointerUp(Vec2, bool inside) {
  if (inside) setIsOn(!isOn_);
}

void Toggle::submitFocus() {
  if (isInteractable()) setIsOn(!isOn_);
}

void ToggleGroup::add(Toggle& t) { toggles_.push_back(engine::Ref<Toggle>(t)); }
// Also sweeps out references to toggles that no longer exist.
void ToggleGroup::remove(Toggle& t) {
  std::erase_if(toggles_, [&](const engine::Ref<Toggle>& r) { return !r || r.get() == &t; });
}
void ToggleGroup::turnedOn(Toggle& t) {
  for (const auto& r : toggles_)
    if (r && r.get() != &t && r->isOn()) {
      // Going through setIsOn(false) could be refused here: the old toggle may still be the first
      // one on, which is what activeToggle returns.
      r->setIsOnWithoutNotify(false);
      r->onValueChanged.invoke(false);
    }
}
bool ToggleGroup::anyTogglesOn() const { return activeToggle() != nullptr; }
Toggle* ToggleGroup::activeToggle() const {
  for (const auto& r : toggles_)
    if (r && r->isOn()) return r.get();
  return nullptr;
}

// --- sliders and scroll bars ---

namespace {
// Position of a point along a widget, 0..1, in a slide direction.
float alongWidget(const Rect& r, Vec2 p, SlideDirection d) {
  float t = 0;
  switch (d) {
  // The floor on the width avoids dividing by zero. With r.x 100, width 200 and p.x 150 this gives
  // 0.25, and RightToLeft gives 0.75.
  case SlideDirection::LeftToRight: t = (p.x - r.x) / std::max(1e-3f, r.width); break;
  case SlideDirection::RightToLeft: t = 1 - (p.x - r.x) / std::max(1e-3f, r.width); break;
  case SlideDirection::BottomToTop: t = (p.y - r.y) / std::max(1e-3f, r.height); break;
  case SlideDirection::TopToBottom: t = 1 - (p.y - r.y) / std::max(1e-3f, r.height); break;
  }
  return std::clamp(t, 0.0f, 1.0f);
}
bool horizontalDir(SlideDirection d) { return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft; }
bool reversedDir(SlideDirection d) { return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom; }

// Places a rectangle to span [lo, hi] of its parent along the direction's axis.
void spanAlong(RectTransform& rt, SlideDirection d, float lo, float hi) {
  // Mirrors the span for reversed directions: 0 to 0.3 becomes 0.7 to 1. The pair is computed
  // before either variable is assigned, so both sides use the old values.
  if (reversedDir(d)) std::tie(lo, hi) = std::pair(1 - hi, 1 - lo);
  if (horizontalDir(d)) {
    rt.anchorMin = {lo, 0};
    rt.anchorMax = {hi, 1};
  } else {
    rt.anchorMin = {0, lo};
    rt.anchorMax = {1, hi};
  }
  rt.anchoredPosition = {0, 0};
}
} // namespace

float Slider::clampValue(float v) const {
  // minValue may be above maxValue, for a slider that runs backwards; std::clamp needs its bounds
  // in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  refreshVisuals();
}

void Slider::setValue(float v) {
  // Compares the clamped value, so dragging on past the end of the slider does not notify again.
  const float c = clampValue(v);
  if (c == value_) return;
  value_ = c;
  refreshVisuals();
  onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero. A backwards range works too: from 10 to 0, the value 7.5
  // gives -2.5 / -10 = 0.25.
  return maxValue == minValue ? 0.0f : std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::pointerDrag(Vec2 p) {
  const float t = alongWidget(RectTransform::of(gameObject()).screenRect(), p, direction);
  setValue(minValue + (maxValue - minValue) * t);
}

void Slider::lateUpdate() {
  Selectable::lateUpdate();
  // Assigned directly, so a value moved by a new range does not fire onValueChanged.
  value_ = clampValue(value_); // the range may have changed
  refreshVisuals();
}

void Slider::refreshVisuals() {
  const float t = normalizedValue();
  if (RectTransform* f = fillRect.get()) {
    spanAlong(*f, direction, 0, t);
    // With no extra size the fill covers exactly the span between its anchors.
    f->sizeDelta = {0, 0};
  }
  if (RectTransform* h = handleRect.get()) {
    const Vec2 size = h->sizeDelta;
    // Both anchors meet at t, so the handle's extent along the slide comes from its own sizeDelta.
    spanAlong(*h, direction, t, t);
    h->sizeDelta = size;
    if (horizontalDir(direction))
      h->anchorMin.y = 0, h->anchorMax.y = 1;
    else
      h->anchorMin.x = 0, h->anchorMax.x = 1;
  }
}

void Scrollbar::setValue(float v) {
  const float c = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
  if (c == value_) return;
  value_ = c;
  onValueChanged.invoke(value_);
}

void Scrollbar::pointerDrag(Vec2 p) {
  const float s = std::clamp(size, 0.0f, 1.0f);
  const float t = alongWidget(RectTransform::of(gameObject()).screenRect(), p, direction);
  // Puts the middle of the handle under the pointer. With size 0.2 the handle travels 0.8, so t =
  // 0.3 gives (0.3 - 0.1) / 0.8 = 0.25; results outside 0 to 1 are clamped by setValue. A handle
  // that fills the bar has no travel to divide by.
  setValue(s >= 1 ? 0.0f : (t - s * 0.5f) / (1 - s));
}

void Scrollbar::lateUpdate() {
  Selectable::lateUpdate();
  if (RectTransform* h = handleRect.get()) {
    // The lower bound keeps a handle to see however long the content is. At value 1 and size 0.25
    // it spans 0.75 to 1.
    const float s = std::clamp(size, 0.05f, 1.0f);
    const float lo = value_ * (1 - s);
    spanAlong(*h, direction, lo, lo + s);
    h->sizeDelta = {0, 0};
  }
}

// --- scroll views ---

float ScrollRect::overflow() const {
  const RectTransform* c = content.get();
  if (!c) return 0;
  const float view = RectTransform::of(gameObject()).rectInCanvas().height;
  // Both heights are in canvas units: content 900 tall in a view of 600 leaves 300 to scroll.
  // Content that fits gives 0, which pins it to the top wherever the offset is clamped to this.
  return std::max(0.0f, c->rectInCanvas().height - view);
}

float ScrollRect::verticalNormalizedPosition() const {
  const RectTransform* c = content.get();
  const float o = overflow();
  if (!c || o <= 0) return 1;
  // 1 is the top and 0 the bottom: an offset of 75 out of 300 reads as 0.75.
  return std::clamp(1 - c->anchoredPosition.y / o, 0.0f, 1.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
  RectTransform* c = content.get();
  if (!c) return;
  c->anchoredPosition.y = (1 - std::clamp(v, 0.0f, 1.0f)) * overflow();
}

void ScrollRect::pointerDown(Vec2 p) {
  dragStart_ = p;
  offsetAtDrag_ = content ? content->anchoredPosition.y : 0;
}

void ScrollRect::pointerDrag(Vec2 p) {
  RectTransform* c = content.get();
  if (!c || !vertical) return;
  Canvas* cv = Canvas::of(gameObject());
  const float s = cv ? cv->scaleFactor() : 1;
  // Measured from the press, not from the last move, so clamping at an end adds up no error.
  // Dividing by the scale turns pixels into canvas units: 60 pixels at scale 2 move the content
  // 30.
  c->anchoredPosition.y = std::clamp(offsetAtDrag_ + (p.y - dragStart_.y) / s, 0.0f, overflow());
}

void ScrollRect::scroll(float delta) {
  RectTransform* c = content.get();
  if (!c || !vertical) return;
  // A positive delta lowers the offset, which moves the view towards the top of the content.
  c->anchoredPosition.y = std::clamp(c->anchoredPosition.y - delta * scrollSensitivity, 0.0f, overflow());
}

void ScrollRect::lateUpdate() {
  Selectable::lateUpdate();
  RectTransform* c = content.get();
  if (!c) return;
  // Content hangs from the top of the view.
  c->anchorMin.y = c->anchorMax.y = 1;
  // With anchor and pivot both at the top, anchoredPosition.y is the distance scrolled down, which
  // the other methods here rely on.
  c->pivot.y = 1;
  c->anchoredPosition.y = std::clamp(c->anchoredPosition.y, 0.0f, overflow());
  if (Scrollbar* bar = verticalScrollbar.get()) {
    const float view = RectTransform::of(gameObject()).rectInCanvas().height;
    const float total = c->rectInCanvas().height;
    bar->size = total <= 0 ? 1.0f : std::clamp(view / total, 0.0f, 1.0f);
    // The bar follows the view: a value set on the bar without moving the content is overwritten
    // here.
    bar->setValue(verticalNormalizedPosition());
  }
}

// --- text entry ---

namespace {
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// Control characters (C0, DEL and C1 as UTF-8) never enter a field.
bool printable(std::string_view ch) {
  const auto first = static_cast<unsigned char>(ch.front());
  if (first < 32 || first == 127) return false;
  // The C1 controls are encoded as C2 80 to C2 9F; C2 A0 is the first printable character after
  // them.
  if (first == 0xC2 && ch.size() > 1) return static_cast<unsigned char>(ch[1]) >= 0xA0;
  return true;
}
// Counts code points by skipping continuation bytes, so a combining mark counts as a character of
// its own.
int countCharacters(std::string_view s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return !continuationByte(c); }));
}
} // namespace

int InputField::characterCount() const { return countCharacters(text_); }

// Turns a caret position in characters into a byte index. In "aéb", where é takes two bytes,
// position 2 is byte 3. A position past the end gives the text's size.
std::size_t InputField::byteOffset(int position) const {
  std::size_t at = 0;
  for (int i = 0; i < position && at < text_.size(); ++i) {
    ++at;
    while (at < text_.size() && continuationByte(text_[at])) ++at;
  }
  return at;
}

void InputField::setCaretPosition(int position) { caret_ = std::clamp(position, 0, characterCount()); }

void InputField::setText(std::string t) {
  if (characterLimit > 0) {
    // Cut at a character boundary.
    std::size_t at = 0;
    for (int i = 0; i < characterLimit && at < t.size(); ++i) {
      ++at;
      while (at < t.size() && continuationByte(t[at])) ++at;
    }
    t.resize(std::min(at, t.size()));
  }
  if (t == text_) return; // the caret stays where it is
  text_ = std::move(t);
  caret_ = characterCount();
  onValueChanged.invoke(text_);
}

bool InputField::isFocused() const { return EventSystem::focused() == this; }
void InputField::activate() { EventSystem::setFocused(this); }
void InputField::deactivate() {
  // The check keeps a field from taking the focus away from another one.
  if (isFocused()) EventSystem::setFocused(nullptr);
}

void InputField::pointerUp(Vec2, bool inside) {
  if (inside) activate();
}

void InputField::typeText(std::string_view utf8) {
  // Edits a copy, so a whole run of typed text causes one notification at most.
  std::string t = text_;
  std::size_t at = byteOffset(caret_);
  int caret = caret_, count = characterCount();
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t end = i + 1;
    while (end < utf8.size() && continuationByte(utf8[end])) ++end;
    const std::string_view ch = utf8.substr(i, end - i);
    i = end;
    // Stray continuation bytes and control characters are skipped, and the rest of the input still
    // goes in.
    if (continuationByte(ch.front()) || !printable(ch)) continue;
    if (characterLimit > 0 && count >= characterLimit) break;
    t.insert(at, ch);
    at += ch.size();
    ++caret, ++count;
  }
  if (t == text_) return;
  text_ = std::move(t);
  caret_ = caret;
  onValueChanged.invoke(text_);
}

void InputField::backspace() {
  if (caret_ == 0) return;
  // Removes a whole character, not one byte: in "aé" with the caret at 2, bytes 1 and 2 go.
  const std::size_t from = byteOffset(caret_ - 1), to = byteOffset(caret_);
  text_.erase(from, to - from);
  --caret_;
  onValueChanged.invoke(text_);
}

void InputField::submit() {
  // Focus is released first, so an onEndEdit handler can focus another field and have it stay.
  deactivate();
  onEndEdit.invoke(text_);
}

void InputField::lateUpdate() {
  Selectable::lateUpdate();
  // On and off for half a second each: 1.2 s gives 2, shown; 1.7 s gives 3, hidden.
  const bool blinkOn = static_cast<long long>(engine::Time::unscaledTime() * 2) % 2 == 0;
  const bool caret = (isFocused() || alwaysShowCaret) && blinkOn;
  if (Text* t = textComponent.get()) {
    std::string shown = text_;
    // The caret mark goes into the displayed copy only; text_ never holds it.
    if (caret) shown.insert(byteOffset(caret_), "|");
    t->text = std::move(shown);
  }
  if (Text* p = placeholder.get()) p->setEnabled(text_.empty() && !isFocused());
}

// --- on-screen driving controls ---

namespace {
float pointerAngle(const Selectable& s, Vec2 p) {
  const Vec2 c = RectTransform::of(s.gameObject()).screenRect().center();
  return std::atan2(p.y - c.y, p.x - c.x) * engine::kRad2Deg;
}
} // namespace

void SteeringWheel::pointerDown(Vec2 p) {
  held_ = true;
  // Turning is measured from where the wheel was grabbed, so a press alone does not make it jump.
  lastPointerAngle_ = pointerAngle(*this, p);
}

void SteeringWheel::pointerDrag(Vec2 p) {
  const float a = pointerAngle(*this, p);
  // Clockwise on screen (angle falling) turns right.
  angle_ = std::clamp(angle_ - engine::deltaAngle(lastPointerAngle_, a), -maxAngle, maxAngle);
  // Taking the change step by step lets angle_ build up past half a turn, which one atan2 reading
  // could not express.
  lastPointerAngle_ = a;
  detail::inputMapper().onScreenAxis(engine::actions::kSteer, steer());
}

void SteeringWheel::update() {
  if (!held_) angle_ = engine::moveTowards(angle_, 0.0f, returnSpeed * engine::Time::unscaledDeltaTime());
  transform().setLocalEulerAngles({0, 0, -angle_});
  detail::inputMapper().onScreenAxis(engine::actions::kSteer, steer());
}

void SteeringWheel::onDisable() {
  held_ = false;
  angle_ = 0;
  // Sent here so that a wheel disabled in mid-turn does not leave its last steering value in the
  // mapper.
  detail::inputMapper().onScreenAxis(engine::actions::kSteer, 0);
}

// The mapper takes the state at once; it reaches Input at the next frame's start.
void ActionControl::feed(bool held) {
  held_ = held;
  if (isAxis)
    detail::inputMapper().onScreenAxis(action, held ? 1.0f : 0.0f);
  else
    detail::inputMapper().onScreenButton(action, held);
}

void ActionControl::pointerDown(Vec2) { feed(true); }
void ActionControl::pointerUp(Vec2, bool) { feed(false); }
// The event system drops the capture of a widget that went inactive without calling pointerUp, so
// the hold has to end here.
void ActionControl::onDisable() { feed(false); }

// --- immediate mode ---

void Gui::label(const Rect& r, std::string_view text, float fontSize, Color color) {
  // The caller's y runs down from the top, while GuiCommand has a bottom-left origin: on a 720
  // pixel screen, y 10 with height 30 becomes 680.
  const float h = static_cast<float>(engine::Screen::height());
  detail::uiState().gui.push_back(
      {{r.x, h - r.y - r.height, r.width, r.height}, std::string(text), fontSize, color, false});
}

void Gui::box(const Rect& r, Color color) {
  const float h = static_cast<float>(engine::Screen::height());
  detail::uiState().gui.push_back({{r.x, h - r.y - r.height, r.width, r.height}, {}, 0, color, true});
}

} // namespace platform
