// Ready-made widget objects for scene builders, and the on-screen driving controls.

#include "platform/ui.h"

namespace platform {

using engine::GameObject;
using engine::Vec2;

namespace widgets {

// The base of the builders here: creates a child that takes over its parent's layer.
GameObject& object(std::string name, engine::Transform& parent) {
  GameObject& go = GameObject::create(std::move(name), &parent);
  go.setLayer(parent.gameObject().layer());
  RectTransform::of(go);
  return go;
}

Image& panel(engine::Transform& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
             std::string sprite) {
  GameObject& go = object(std::move(name), parent);
  RectTransform::of(go).place(anchor, pos, size);
  Image& img = go.addComponent<Image>();
  img.color = color;
  img.sprite = std::move(sprite);
  return img;
}

Text& text(engine::Transform& parent, std::string name, std::string str, Vec2 anchor, Vec2 pos, Vec2 size,
           float fontSize, Color color) {
  GameObject& go = object(std::move(name), parent);
  RectTransform::of(go).place(anchor, pos, size);
  Text& t = go.addComponent<Text>();
  t.text = std::move(str);
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

Button& button(engine::Transform& parent, std::string name, std::string label, Vec2 anchor, Vec2 pos, Vec2 size,
               Color color) {
  // The background panel carries the Button component and is also its target graphic.
  Image& bg = panel(parent, name, anchor, pos, size, color);
  Button& b = bg.gameObject().addComponent<Button>();
  b.targetGraphic = &bg;
  if (!label.empty()) {
    // The text is 0.42 of the button's height, so a button 50 high gets size 21. An empty label
    // creates no child at all.
    Text& t = text(bg.transform(), "Text", std::move(label), {0.5f, 0.5f}, {0, 0}, size, size.y * 0.42f);
    RectTransform::of(t.gameObject()).stretch(6, 2, 6, 2);
    t.bold = true;
  }
  return b;
}

Slider& slider(engine::Transform& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
  Image& bg = panel(parent, std::move(name), anchor, pos, size, {0.12f, 0.14f, 0.18f, 0.85f});
  Slider& s = bg.gameObject().addComponent<Slider>();
  // Created with zero size; this image and the handle are handed to the slider below as its
  // fillRect and handleRect.
  Image& fill = panel(bg.transform(), "Fill", {0, 0}, {0, 0}, {0, 0}, {0.25f, 0.7f, 1.0f, 1});
  // Sized from the slider's height: 40 high gives a handle of 48 by 24.
  Image& handle =
      panel(bg.transform(), "Handle", {0, 0}, {0, 0}, {size.y * 1.2f, size.y * 0.6f}, colors::white, "Circle");
  s.fillRect = &fill.rectTransform();
  s.handleRect = &handle.rectTransform();
  s.targetGraphic = &bg;
  return s;
}

Toggle& toggle(engine::Transform& parent, std::string name, std::string label, Vec2 anchor, Vec2 pos) {
  Image& box = panel(parent, std::move(name), anchor, pos, {40, 40}, {0.95f, 0.95f, 0.97f, 1});
  Toggle& t = box.gameObject().addComponent<Toggle>();
  Image& check = panel(box.transform(), "Checkmark", {0.5f, 0.5f}, {0, 0}, {30, 30}, {0.15f, 0.65f, 0.3f, 1}, "Check");
  t.checkmark = &check;
  t.targetGraphic = &box;
  // Comes after the checkmark and target graphic are set, so the setter works on a fully wired
  // toggle that starts off.
  t.setIsOnWithoutNotify(false);
  if (!label.empty()) {
    Text& l = text(box.transform(), "Label", std::move(label), {1, 0.5f}, {10, 0}, {220, 40}, 24);
    // Anchored to the box's right edge with its pivot at its own left edge, so the label starts 10
    // past the box and extends away from it.
    RectTransform::of(l.gameObject()).pivot = {0, 0.5f};
    l.alignment = TextAnchor::MiddleLeft;
  }
  return t;
}

} // namespace widgets

// Puts the wheel at the bottom left, the pedals at the bottom right and four round buttons beside
// them, all under one root that is returned. Pedals and buttons carry an ActionControl naming the
// action they drive; the wheel has its own component.
GameObject& buildOnScreenControls(Canvas& canvas) {
  namespace a = engine::actions;
  GameObject& root = widgets::object("OnScreenControls", canvas.transform());
  RectTransform::of(root).stretch();

  Image& wheel =
      widgets::panel(root.transform(), "SteeringWheel", {0, 0}, {40, 30}, {230, 230}, {1, 1, 1, 0.92f}, "Wheel");
  wheel.gameObject().addComponent<SteeringWheel>().targetGraphic = &wheel;

  // Pedals are anchored to the bottom right corner, so their x positions are negative, counting
  // inwards. Both are axis controls.
  auto pedal = [&](const char* name, const char* action, Vec2 pos, Vec2 size, Color c) {
    Image& img = widgets::panel(root.transform(), name, {1, 0}, pos, size, c, "Pedal");
    auto& ctl = img.gameObject().addComponent<ActionControl>();
    ctl.action = action;
    ctl.isAxis = true;
    ctl.targetGraphic = &img;
  };
  pedal("Brake", a::kBrake, {-190, 30}, {100, 150}, {0.95f, 0.45f, 0.4f, 0.95f});
  pedal("Throttle", a::kThrottle, {-50, 30}, {110, 180}, {0.5f, 0.9f, 0.5f, 0.95f});

  // One row per round button. The sign of pos.x also picks the corner it is anchored to.
  struct B {
    const char* name;
    const char* action;
    const char* sprite;
    Vec2 pos;
  };
  const B buttons[] = {
      {"Horn", a::kHorn, "Horn", {-330, 40}},
      {"Handbrake", a::kHandbrake, "Ring", {-330, 130}},
      {"LeftIndicator", a::kLeftIndicator, "ArrowLeft", {300, 40}},
      {"RightIndicator", a::kRightIndicator, "ArrowRight", {390, 40}},
  };
  for (const B& b : buttons) {
    // Horn at x = -330 hangs from the right corner and LeftIndicator at 300 from the left, so both
    // groups keep their distance from the screen edge at any width.
    Vec2 anchor = b.pos.x < 0 ? Vec2(1, 0) : Vec2(0, 0);
    Image& img =
        widgets::panel(root.transform(), b.name, anchor, b.pos, {76, 76}, {0.1f, 0.12f, 0.16f, 0.75f}, "Circle");
    auto& ctl = img.gameObject().addComponent<ActionControl>();
    ctl.action = b.action;
    // Compares the characters and not the pointers. Of these four buttons only the handbrake is an
    // axis.
    ctl.isAxis = std::string_view(b.action) == a::kHandbrake;
    ctl.targetGraphic = &img;
    Image& icon = widgets::panel(img.transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {48, 48}, colors::white, b.sprite);
    // Pointer hits pass the icon by and land on the round image behind it, which holds the
    // ActionControl.
    icon.raycastTarget = false;
    // The handbrake's icon is a plain ring, so a bold P is placed in its middle.
    if (ctl.action == a::kHandbrake) {
      Text& p = widgets::text(img.transform(), "Label", "P", {0.5f, 0.5f}, {0, 1}, {48, 48}, 28);
      p.bold = true;
    }
  }
  return root;
}

} // namespace platform
