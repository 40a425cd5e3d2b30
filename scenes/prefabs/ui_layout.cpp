/*
 * Turns the records of a layout file into live widgets and answers lookups on the result. `build`
 * settles on a canvas or a given parent, then runs a TreeBuilder over the top widgets, which fills
 * the path registry that `object` reads. Templates stay records until the callable from
 * `templateOf` builds an instance; that build fills no registry, so `partObject` finds parts by
 * walking the instance itself. Lookups that find nothing end in a ContentError from `fail`.
 */
#include "scenes/prefabs/ui_layout.h"

namespace scenes {

using content::UiKind;
using content::UiNode;
using engine::GameObject;

namespace {

// The layout records name the platform's enumerations in the same order.
static_assert(static_cast<int>(platform::TextAnchor::LowerRight) ==
              static_cast<int>(content::UiTextAnchor::LowerRight));
// TreeBuilder copies these enumerations across by number, so an entry added or moved on one side
// needs the same change on the other. Each check compares a single entry, not the whole order.
static_assert(static_cast<int>(platform::FillMethod::Radial360) == static_cast<int>(content::UiFillMethod::Radial360));
static_assert(static_cast<int>(platform::SlideDirection::TopToBottom) ==
              static_cast<int>(content::UiDirection::TopToBottom));

engine::Vec2 vec(const content::UiVec2& v) { return {v[0], v[1]}; }

platform::Color colorOf(const content::UiColor& c) { return {c[0], c[1], c[2], c[3]}; }

// Builds one widget tree from its records; `registry` (when given) collects every object by path.
class TreeBuilder {
public:
  // A null registry records nothing, which suits templates: instances built from one record would
  // all claim the same paths.
  TreeBuilder(const UiLayout& layout, std::map<std::string, engine::Ref<GameObject>, std::less<>>* registry)
      : layout_(layout), registry_(registry) {}

  // Under `parent`, or as a root object (a template's) when it is null.
  GameObject& build(const UiNode& n, engine::Transform* parent) {
    GameObject& go = parent ? platform::widgets::object(n.name, *parent) : GameObject::create(n.name);
    auto& rt = platform::RectTransform::of(go);
    rt.anchorMin = vec(n.rect.anchorMin);
    rt.anchorMax = vec(n.rect.anchorMax);
    rt.pivot = vec(n.rect.pivot);
    rt.anchoredPosition = vec(n.rect.position);
    rt.sizeDelta = vec(n.rect.size);
    if (n.scale != content::UiVec3{1, 1, 1}) go.transform().setLocalScale({n.scale[0], n.scale[1], n.scale[2]});
    // A path that occurs twice ends up naming the object built later, since the assignment
    // overwrites the earlier entry.
    if (registry_) (*registry_)[n.path] = go;

    // Made before the button and the control because both take it as their target graphic; it
    // stays null for a node without an image.
    platform::Image* image = n.hasImage() ? &addImage(n, go) : nullptr;
    if (n.kind == UiKind::Text) addText(n, go);
    if (n.kind == UiKind::Button) addButton(n, go, image);
    for (const UiNode& child : n.children) build(child, &go.transform());
    addControl(n, go, image); // after the children: controls point at them
    // Switched off last, so no node of this tree is inactive while its own children and control
    // are being added.
    if (!n.active) go.setActive(false);
    return go;
  }

private:
  static platform::Image& addImage(const UiNode& n, GameObject& go) {
    auto& img = go.addComponent<platform::Image>();
    const content::UiGraphic& g = n.graphic;
    // Optional fields missing from the record leave the component's own default in place; plain
    // fields are written every time.
    if (g.color) img.color = colorOf(*g.color);
    if (!g.sprite.empty()) img.sprite = g.sprite;
    img.texture = g.texture;
    if (g.raycastTarget) img.raycastTarget = *g.raycastTarget;
    // Types other than Filled become Simple, yet the fill fields below are copied in both cases.
    img.type = g.imageType == content::UiImageType::Filled ? platform::ImageType::Filled : platform::ImageType::Simple;
    img.fillMethod = static_cast<platform::FillMethod>(g.fillMethod);
    img.fillOrigin = g.fillOrigin;
    if (g.fillAmount) img.setFillAmount(*g.fillAmount);
    img.preserveAspect = g.preserveAspect;
    return img;
  }

  static platform::Text& addText(const UiNode& n, GameObject& go) {
    auto& t = go.addComponent<platform::Text>();
    const content::UiTextStyle& s = n.textStyle;
    t.text = s.text.value_or("");
    if (s.fontSize) t.fontSize = *s.fontSize;
    if (s.bold) t.bold = *s.bold;
    t.alignment = static_cast<platform::TextAnchor>(s.alignment);
    t.wrap = s.wrap;
    t.bestFit = s.bestFit;
    if (n.graphic.color) t.color = colorOf(*n.graphic.color);
    if (n.graphic.raycastTarget) t.raycastTarget = *n.graphic.raycastTarget;
    return t;
  }

  // Runs before the record's children are built, so the label comes ahead of them under the
  // button.
  void addButton(const UiNode& n, GameObject& go, platform::Image* image) {
    auto& b = go.addComponent<platform::Button>();
    b.targetGraphic = image;
    b.interactable = n.control.interactable;
    // Tests whether a text was given, not whether it has characters: an empty text still gets a
    // label object.
    if (!n.textStyle.text) return;
    // The label fills the button inside a small margin, bold, sized to the button's height.
    GameObject& label = platform::widgets::object("Text", go.transform());
    platform::RectTransform::of(label).stretch(6, 2, 6, 2);
    auto& t = label.addComponent<platform::Text>();
    t.text = *n.textStyle.text;
    // Without a font size the record's height decides: a button 100 high gets 42. This is the size
    // in the record, not one measured after layout.
    t.fontSize = n.textStyle.fontSize.value_or(n.rect.size[1] * 0.42f);
    t.bold = n.textStyle.bold.value_or(true);
    // The label has no record of its own, so it is registered by hand; a button at "Menu/Play"
    // makes it reachable as "Menu/Play/Text".
    if (registry_) (*registry_)[n.path + "/Text"] = label;
  }

  // Resolves a path relative to the widget, not to the layout. It needs the children in place, and
  // `fail` throws, so the pointer is never null at the return.
  GameObject& child(const UiNode& n, GameObject& go, const std::string& path) const {
    engine::Transform* t = go.transform().find(path);
    if (!t) layout_.fail(n.path + "/" + path, "is missing from the built widget");
    return t->gameObject();
  }
  template <class T>
  T& childComponent(const UiNode& n, GameObject& go, const std::string& path, const char* what) const {
    GameObject& c = child(n, go, path);
    if (T* p = c.getComponent<T>()) return *p;
    // Reached when the part exists but lacks the component; the throw is what ends this path, as
    // there is nothing to return.
    layout_.fail(n.path + "/" + path, std::string("must be a ") + what);
  }

  void addControl(const UiNode& n, GameObject& go, platform::Image* image) const {
    const content::UiControl& c = n.control;
    switch (n.kind) {
    case UiKind::Slider: {
      auto& s = go.addComponent<platform::Slider>();
      s.targetGraphic = image;
      s.interactable = c.interactable;
      s.minValue = c.minValue;
      s.maxValue = c.maxValue;
      if (c.direction) s.direction = static_cast<platform::SlideDirection>(*c.direction);
      // An empty path means the slider goes without this part, while a path that names no child
      // stops the build with an error.
      if (!c.fill.empty()) s.fillRect = platform::RectTransform::of(child(n, go, c.fill));
      if (!c.handle.empty()) s.handleRect = platform::RectTransform::of(child(n, go, c.handle));
      // Applied after the limits and the direction, so the value arrives when the record's range
      // is already set.
      if (c.value) s.setValueWithoutNotify(*c.value);
      break;
    }
    case UiKind::Scrollbar: {
      auto& s = go.addComponent<platform::Scrollbar>();
      s.targetGraphic = image;
      s.interactable = c.interactable;
      if (c.direction) s.direction = static_cast<platform::SlideDirection>(*c.direction);
      if (c.barSize) s.size = *c.barSize;
      if (!c.handle.empty()) s.handleRect = platform::RectTransform::of(child(n, go, c.handle));
      if (c.value) s.setValue(*c.value);
      break;
    }
    case UiKind::ScrollView: {
      auto& s = go.addComponent<platform::ScrollRect>();
      s.targetGraphic = image;
      s.interactable = c.interactable;
      s.vertical = c.vertical;
      s.horizontal = c.horizontal;
      if (!c.content.empty()) s.content = platform::RectTransform::of(child(n, go, c.content));
      // The bar must sit somewhere below this view. Its own `build` call has finished by now, so
      // its Scrollbar component already exists.
      if (!c.scrollbar.empty())
        s.verticalScrollbar = childComponent<platform::Scrollbar>(n, go, c.scrollbar, "scrollbar");
      break;
    }
    case UiKind::LayoutGroup: {
      auto& g = go.addComponent<platform::LayoutGroup>();
      g.vertical = c.vertical;
      g.spacing = c.spacing;
      g.padding = c.padding;
      g.fitContent = c.fitContent;
      g.expandChildWidth = c.expandChildWidth;
      break;
    }
    case UiKind::CanvasGroup: {
      auto& g = go.addComponent<platform::CanvasGroup>();
      g.alpha = c.alpha;
      g.interactable = c.interactable;
      g.blocksRaycasts = c.blocksRaycasts;
      break;
    }
    case UiKind::Toggle: {
      auto& t = go.addComponent<platform::Toggle>();
      t.targetGraphic = image;
      t.interactable = c.interactable;
      if (!c.checkmark.empty()) t.checkmark = childComponent<platform::Graphic>(n, go, c.checkmark, "graphic");
      t.setIsOnWithoutNotify(c.isOn);
      break;
    }
    case UiKind::InputField: {
      auto& f = go.addComponent<platform::InputField>();
      f.targetGraphic = image;
      f.interactable = c.interactable;
      f.characterLimit = c.characterLimit;
      if (!c.textComponent.empty()) f.textComponent = childComponent<platform::Text>(n, go, c.textComponent, "text");
      if (!c.placeholder.empty()) f.placeholder = childComponent<platform::Text>(n, go, c.placeholder, "text");
      break;
    }
    // Nothing is left to add for these: text and button components were made before the children,
    // and images by `addImage`.
    case UiKind::Object:
    case UiKind::Image:
    case UiKind::Text:
    case UiKind::Button: break;
    }
  }

  const UiLayout& layout_;
  std::map<std::string, engine::Ref<GameObject>, std::less<>>* registry_;
};

// The record at a path: a widget from the top, else a part of a template.
const UiNode* nodeAt(const content::UiLayoutFile& f, const std::string& path) {
  // A widget takes precedence over a template whose name matches the start of the path.
  if (const UiNode* n = f.find(path)) return n;
  const std::size_t slash = path.find('/');
  // For "Row/Icon" this looks up template "Row" and then "Icon" inside it. Without a slash the
  // whole path is the template's name, and the template's own record is returned.
  const UiNode* t = f.findTemplate(path.substr(0, slash));
  if (!t || slash == std::string::npos) return t;
  return t->find(path.substr(slash + 1));
}

} // namespace

UiLayout UiLayout::build(const std::string& file) {
  return build(std::make_shared<const content::UiLayoutFile>(content::loadUiLayout(file)), nullptr);
}

UiLayout UiLayout::build(const std::string& file, engine::Transform& parent) {
  return build(std::make_shared<const content::UiLayoutFile>(content::loadUiLayout(file)), &parent);
}

// Exactly one source of the root is accepted: a file that names a canvas must be built without a
// parent, and one that names none needs a parent. Either mismatch throws before a widget is made.
UiLayout UiLayout::build(std::shared_ptr<const content::UiLayoutFile> data, engine::Transform* parent) {
  UiLayout layout(std::move(data));
  // Read through the layout, because `data` was moved from and is now null.
  const content::UiLayoutFile& f = *layout.data_;
  if (!parent) {
    if (!f.canvas) layout.fail("", "names no canvas to build under");
    platform::Canvas& canvas = platform::Canvas::create(f.canvas->name, f.canvas->sortOrder);
    layout.canvas_ = canvas;
    parent = &canvas.transform();
  } else if (f.canvas) {
    layout.fail("canvas", "is made by the file; this layout is built under " + parent->gameObject().name());
  }
  // The builder keeps a reference to this local layout and a pointer to its registry, so it must
  // not outlive this call.
  TreeBuilder builder(layout, &layout.objects_);
  for (const UiNode& n : f.widgets) builder.build(n, parent);
  return layout;
}

GameObject& UiLayout::object(std::string_view path) const {
  const auto it = objects_.find(path);
  if (it == objects_.end()) fail(path, "is not a widget of this layout");
  // The registry holds references that do not own their objects, so a widget can be known here and
  // yet be gone; the two cases get separate messages.
  if (!it->second) fail(path, "was destroyed");
  return *it->second;
}

platform::Canvas& UiLayout::canvas() const {
  if (!canvas_) fail("canvas", "was not built (the layout sits under another widget)");
  return *canvas_;
}

platform::Color UiLayout::color(std::string_view name) const {
  const auto it = data_->palette.find(std::string(name));
  if (it == data_->palette.end()) fail("palette", "has no colour \"" + std::string(name) + "\"");
  return colorOf(it->second);
}

engine::TemplateRef UiLayout::templateOf(std::string_view name) const {
  const UiNode* node = data_->findTemplate(std::string(name));
  if (!node) fail(name, "is not a template of this layout");
  // The template keeps the layout's records alive for as long as it is used.
  auto self = std::make_shared<const UiLayout>(*this);
  // `node` is a bare pointer into the records, so the callable must go on capturing `self`, whose
  // copy of the layout shares their ownership.
  return engine::makeTemplate(node->name, [self, node]() -> GameObject& {
    // The layout serves only to word errors here, and the null registry keeps instances out of
    // `objects_`.
    TreeBuilder builder(*self, nullptr);
    return builder.build(*node, nullptr);
  });
}

GameObject& UiLayout::partObject(GameObject& instance, std::string_view path) const {
  // An empty path stands for the instance's root.
  if (path.empty()) return instance;
  engine::Transform* t = instance.transform().find(path);
  if (!t) fail(instance.name() + "/" + std::string(path), "is not a part of this template");
  return t->gameObject();
}

// Produces messages such as "menu.json: Menu/Play: was destroyed", with "(top)" for an empty path.
// It must keep throwing: callers dereference their result right after it without another check.
void UiLayout::fail(std::string_view path, const std::string& reason) const {
  throw content::ContentError(data_->file + ": " + (path.empty() ? std::string("(top)") : std::string(path)) + ": " +
                              reason);
}

void UiLayout::failWrongKind(std::string_view path, const char* wanted) const {
  const UiNode* n = nodeAt(*data_, std::string(path));
  // Falls back to "a widget" when the path has no record, as with a button's generated label.
  fail(path, "is " + (n ? content::uiKindPhrase(n->kind) : std::string("a widget")) + ", which has no " + wanted);
}

} // namespace scenes
