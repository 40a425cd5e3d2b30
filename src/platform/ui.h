#pragma once
// User-interface widgets: a retained tree of rectangles on scene objects. A Canvas at the top
// scales its tree to the screen (reference 1280 x 720); every widget object carries a
// RectTransform placed by anchors inside its parent's rectangle. Screen and UI coordinates are
// pixels from the bottom-left corner, y up (as Input::mousePosition). The event system hands
// mouse and touch presses to the top-most widget under the pointer; widgets only see pointers
// while their object is active in the hierarchy and their canvas is enabled.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"

namespace platform {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0; // x, y: bottom-left corner
  bool contains(engine::Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  engine::Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
};

// Placement of a widget inside its parent's rectangle: the anchors are fractions of the
// parent (0,0 bottom-left; 1,1 top-right); the size adds to the anchored span and the
// position moves the pivot from the anchors' reference point.
class RectTransform : public engine::Component {
public:
  engine::Vec2 anchorMin{0.5f, 0.5f};
  engine::Vec2 anchorMax{0.5f, 0.5f};
  engine::Vec2 pivot{0.5f, 0.5f};
  engine::Vec2 anchoredPosition{0, 0};
  engine::Vec2 sizeDelta{100, 100};

  // Both anchors at one point, a fixed size and an offset from it.
  void place(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
  // Fills the parent, inset by margins (left, bottom, right, top).
  void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // In canvas units (before scaling to the screen).
  Rect rectInCanvas() const;
  // In screen pixels, including the object's local scale about the pivot.
  Rect screenRect() const;
  // The local scale of the object and its widget parents multiplied (x and y); a text drawn in
  // the widget is scaled by the smaller of the two.
  engine::Vec2 drawScale() const;
  // The canvas units of the parent rectangle.
  Rect parentRect() const;

  // The RectTransform of an object, added when missing.
  static RectTransform& of(engine::GameObject& go);
};

// Root of a widget tree. Disabled canvases are neither drawn nor hit.
class Canvas : public engine::Behaviour {
public:
  int sortingOrder = 0; // higher draws on top
  // Every widget of the tree takes the keyboard and controller focus, also rows added later.
  bool navigable = false;
  engine::Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f; // 0 scales by width, 1 by height

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The canvas rectangle in canvas units.
  Rect canvasRect() const;
  // The root canvas of a widget object, or null.
  static Canvas* of(const engine::GameObject& go);

  // Creates an enabled screen canvas object filling the screen.
  static Canvas& create(std::string name = "Canvas", int sortingOrder = 0);

  // How many times the UI pass found something of this tree changed and laid it out anew.
  unsigned long long layoutPasses() const { return layoutPasses_; }

protected:
  void awake() override;

private:
  friend struct CanvasLayoutAccess;
  unsigned long long layoutPasses_ = 0;
};

// Alpha and interaction for a widget sub-tree.
class CanvasGroup : public engine::Behaviour {
public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// A drawn widget. raycastTarget widgets take the pointer (and hide what lies beneath).
class Graphic : public engine::Behaviour {
public:
  Color color = colors::white;
  bool raycastTarget = true;
  RectTransform& rectTransform() const;
  // Colour with the alpha of the canvas groups above and a selectable's tint.
  Color effectiveColor() const;
  void setAlpha(float a) { color.w = a; }
  // Extra tint (a disabled button greys its graphic).
  Color tint = colors::white;

protected:
  void awake() override;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (by name, generated until art exists) tinted by colour, or a camera's render
// texture. Filled images show fillAmount of the rectangle: from the left (or right with
// fillOrigin 1), from the bottom (or top), or a clockwise sweep from the top.
class Image : public Graphic {
public:
  std::string sprite = "Panel";
  std::string texture; // a RenderTextures name instead of a sprite
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f);
  bool preserveAspect = false;

private:
  float fillAmount_ = 1.0f;
};

// Nine anchors of text inside its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Text in DejaVu Sans. Rich text understands <color=Name>, <color=#rrggbb[aa]>, <b> and
// their closing tags; unknown tags are shown as written.
class Text : public Graphic {
public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 28;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool richText = true;
  bool wrap = true;
  // Shrinks the size (down to half) until the text fits its rectangle.
  bool bestFit = false;
  void setText(std::string t) { text = std::move(t); }
};

// Text placed in the world (plates, labels over objects); faces the object's -Z side, so it
// reads from the front of an object looking along +Z.
class WorldText : public engine::Behaviour {
public:
  std::string text;
  Color color = colors::white;
  float characterSize = 0.25f; // metres of line height
  TextAnchor anchor = TextAnchor::MiddleCenter;
  bool faceCamera = false;
};

// Base of the widgets the pointer works. A non-interactable widget (or one inside a
// non-interactable canvas group) reacts to nothing but still blocks the pointer.
class Selectable : public engine::Behaviour {
public:
  bool interactable = true;
  bool isInteractable() const;
  // The graphic tinted grey while not interactable (defaults to the one on this object).
  engine::Ref<Graphic> targetGraphic;
  // Reachable by keyboard and controller focus (arrows, Tab, D-pad, stick; Enter or A
  // activates). Off by default so the driving keys never wander over the gameplay HUD.
  bool focusable = false;
  // What Enter (or A) does on the focused widget: a button clicks, a toggle flips.
  virtual void submitFocus() {}

  // Pointer hooks, called by the event system on the widget under the pointer.
  virtual void pointerDown(engine::Vec2 /*screenPos*/) {}
  virtual void pointerDrag(engine::Vec2 /*screenPos*/) {}
  virtual void pointerUp(engine::Vec2 /*screenPos*/, bool /*inside*/) {}
  virtual void scroll(float /*delta*/) {}

protected:
  void awake() override;
  void lateUpdate() override;
};

class Button : public Selectable {
public:
  engine::Response onClick;
  engine::Response onPointerDown;
  engine::Response onPointerUp;
  bool pressed() const { return pressed_; }
  // Clicks as the pointer would (when interactable).
  void click();
  void submitFocus() override { click(); }

  void pointerDown(engine::Vec2) override;
  void pointerUp(engine::Vec2, bool inside) override;

private:
  bool pressed_ = false;
};

class ToggleGroup;

class Toggle : public Selectable {
public:
  bool isOn() const { return isOn_; }
  // Changes the state and tells onValueChanged (only when it changes; the group may refuse
  // to switch its last toggle off).
  void setIsOn(bool on);
  // Changes the state without telling anyone.
  void setIsOnWithoutNotify(bool on);
  engine::ResponseT<bool> onValueChanged;
  engine::Ref<Graphic> checkmark; // shown while on
  void setGroup(ToggleGroup* group);
  ToggleGroup* group() const { return group_.get(); }

  void pointerUp(engine::Vec2, bool inside) override;
  void submitFocus() override;

private:
  bool isOn_ = false;
  engine::Ref<ToggleGroup> group_;
};

// At most one toggle of the group is on.
class ToggleGroup : public engine::Behaviour {
public:
  bool allowSwitchOff = false;
  bool anyTogglesOn() const;
  Toggle* activeToggle() const;
  const std::vector<engine::Ref<Toggle>>& toggles() const { return toggles_; }

private:
  friend class Toggle;
  void add(Toggle& t);
  void remove(Toggle& t);
  void turnedOn(Toggle& t);
  std::vector<engine::Ref<Toggle>> toggles_;
};

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, dragged along the widget; fillRect stretches
// with the value and handleRect follows it.
class Slider : public Selectable {
public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SlideDirection direction = SlideDirection::LeftToRight;
  float value() const { return value_; }
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  engine::ResponseT<float> onValueChanged;
  engine::Ref<RectTransform> fillRect;
  engine::Ref<RectTransform> handleRect;

  void pointerDown(engine::Vec2 p) override { pointerDrag(p); }
  void pointerDrag(engine::Vec2 p) override;

protected:
  void lateUpdate() override;

private:
  float clampValue(float v) const;
  void refreshVisuals();
  float value_ = 0;
};

// A bar whose handle covers `size` of it and sits at value 0..1.
class Scrollbar : public Selectable {
public:
  SlideDirection direction = SlideDirection::BottomToTop;
  float value() const { return value_; }
  void setValue(float v);
  float size = 0.2f;
  engine::ResponseT<float> onValueChanged;
  engine::Ref<RectTransform> handleRect;

  void pointerDown(engine::Vec2 p) override { pointerDrag(p); }
  void pointerDrag(engine::Vec2 p) override;

protected:
  void lateUpdate() override;

private:
  float value_ = 0;
};

// Arranges its active children in a column (or row) from the top (or left) and, with
// fitContent, grows its own height (width) to hold them: a list that receives rows.
class LayoutGroup : public engine::Behaviour {
public:
  bool vertical = true;
  float spacing = 8;
  float padding = 8;
  bool fitContent = true;
  bool expandChildWidth = true; // children span the cross axis
  // Places the children now (the UI pass does it whenever the list or its rows changed).
  void arrange();

private:
  friend struct CanvasLayoutAccess;
  // The placement inputs as last arranged; the UI pass skips the group while they match.
  std::vector<float> arranged_;
};

// A clipped window onto a larger content rectangle, dragged or scrolled by the wheel.
class ScrollRect : public Selectable {
public:
  engine::Ref<RectTransform> content;
  bool vertical = true;
  bool horizontal = false;
  engine::Ref<Scrollbar> verticalScrollbar;
  float scrollSensitivity = 40;
  // 1 shows the top of the content, 0 the bottom.
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float v);

  void pointerDown(engine::Vec2 p) override;
  void pointerDrag(engine::Vec2 p) override;
  void scroll(float delta) override;

protected:
  void lateUpdate() override;

private:
  float overflow() const;
  engine::Vec2 dragStart_{0, 0};
  float offsetAtDrag_ = 0;
};

// A line of keyboard entry: a click (or Enter on the focused widget) starts editing, typed
// text goes in at the caret, Return ends editing. Only printable characters are taken; the
// limit and the caret count characters, not bytes. While editing, Left and Right move the
// caret a character, Up and Down to the start and the end.
class InputField : public Selectable {
public:
  std::string text() const { return text_; }
  // Replaces the text (cut at the limit) and puts the caret at its end.
  void setText(std::string t);
  int characterLimit = 0; // 0: no limit
  engine::ResponseT<std::string> onValueChanged;
  engine::ResponseT<std::string> onEndEdit;
  engine::Ref<Text> textComponent;
  engine::Ref<Text> placeholder;
  // The caret blinks also while not editing (an on-screen key grid types into the field).
  bool alwaysShowCaret = false;
  bool isFocused() const;
  void activate();
  void deactivate();

  // The caret, in characters from the start: 0 to the text's character count.
  int caretPosition() const { return caret_; }
  void setCaretPosition(int position);
  void moveCaret(int characters) { setCaretPosition(caret_ + characters); }
  int characterCount() const;

  void pointerUp(engine::Vec2, bool inside) override;
  void submitFocus() override { activate(); }
  // Keyboard entry (from the event system while focused), at the caret.
  void typeText(std::string_view utf8);
  // Removes the character before the caret.
  void backspace();
  void submit();

protected:
  void lateUpdate() override;

private:
  // Byte offset of the character at `position`.
  std::size_t byteOffset(int position) const;
  std::string text_;
  int caret_ = 0;
};

// Routes pointers and keys to the widgets. The window feeds it; tests call it directly.
// Events queue and are handled in the frame's user-interface step.
class EventSystem {
public:
  static void pointerDown(engine::Vec2 screenPos, int pointerId = 0);
  static void pointerMove(engine::Vec2 screenPos, int pointerId = 0);
  static void pointerUp(engine::Vec2 screenPos, int pointerId = 0);
  static void scrollWheel(engine::Vec2 screenPos, float delta);
  static void textEntered(std::string utf8);
  static void backspace();
  static void submit();
  // Press and release at one point.
  static void click(engine::Vec2 screenPos) { pointerDown(screenPos), pointerUp(screenPos); }

  // The top-most graphic that takes pointers at this point, or null.
  static Graphic* raycast(engine::Vec2 screenPos);
  // Whether a pointer is on a widget (game code ignores such touches).
  static bool isPointerOverWidget(int pointerId = 0);
  static InputField* focused();
  static void setFocused(InputField* f);

  // Keyboard and controller focus over the visible focusable widgets. The UI step reads the
  // arrows, Tab, Enter and the controller's D-pad, stick and A; the renderer rings the widget.
  static Selectable* navigationFocus();
  // Null clears the focus; a widget that cannot take it (hidden, not focusable) is refused.
  static void setNavigationFocus(Selectable* s);
  // Moves to the nearest focusable widget in that screen direction (the first one when
  // nothing has focus yet).
  static void moveFocus(engine::Vec2 direction);
  // Tab order: top to bottom, then left to right; wraps.
  static void focusNext(bool backwards = false);
  // Activates the focused widget (gives focus to the first one when none has it).
  static void submitFocus();
};

// Immediate-mode drawing for Behaviour::onGUI: rectangles in pixels from the top-left corner.
class Gui {
public:
  static void label(const Rect& topLeftRect, std::string_view text, float fontSize = 18, Color color = colors::white);
  static void box(const Rect& topLeftRect, Color color);
};

// --- On-screen driving controls: widgets that feed the same actions as keys and pads ---

// A steering wheel: dragging it round turns it up to maxAngle either way and feeds Steer.
class SteeringWheel : public Selectable {
public:
  float maxAngle = 270;
  float returnSpeed = 540; // degrees per second back to centre on release
  float angle() const { return angle_; }
  float steer() const { return angle_ / maxAngle; }

  void pointerDown(engine::Vec2 p) override;
  void pointerDrag(engine::Vec2 p) override;
  void pointerUp(engine::Vec2, bool) override { held_ = false; }

protected:
  void update() override;
  void onDisable() override;

private:
  bool held_ = false;
  float lastPointerAngle_ = 0;
  float angle_ = 0;
};

// A button held down feeds an axis (a pedal: Throttle, Brake, Handbrake at 1) or a button
// action (Horn, Nitro, ...) for as long as it is held.
class ActionControl : public Selectable {
public:
  std::string action;
  bool isAxis = false;
  bool held() const { return held_; }

  void pointerDown(engine::Vec2) override;
  void pointerUp(engine::Vec2, bool) override;

protected:
  void onDisable() override;

private:
  void feed(bool held);
  bool held_ = false;
};

// Builds the on-screen wheel, pedals and driving buttons on a canvas.
engine::GameObject& buildOnScreenControls(Canvas& canvas);

// Makes widget objects with their RectTransform (handy for scene builders).
namespace widgets {
engine::GameObject& object(std::string name, engine::Transform& parent);
Image& panel(engine::Transform& parent, std::string name, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
             Color color, std::string sprite = "Panel");
Text& text(engine::Transform& parent, std::string name, std::string text, engine::Vec2 anchor, engine::Vec2 pos,
           engine::Vec2 size, float fontSize = 28, Color color = colors::white);
Button& button(engine::Transform& parent, std::string name, std::string label, engine::Vec2 anchor, engine::Vec2 pos,
               engine::Vec2 size, Color color);
Slider& slider(engine::Transform& parent, std::string name, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);
Toggle& toggle(engine::Transform& parent, std::string name, std::string label, engine::Vec2 anchor, engine::Vec2 pos);
} // namespace widgets

} // namespace platform
