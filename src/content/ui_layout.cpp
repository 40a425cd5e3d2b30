/*
 * Turns a JSON layout into a tree of UiNode widgets and looks widgets up in that tree by path.
 * loadUiLayout resolves a content name and hands it to readUiLayout, which parses the document and
 * runs a LayoutParser over it. The parser fills the UiLayoutFile from the top down, palette before
 * widgets because widget colours may name palette entries, and wraps JSON values in a Reader that
 * checks types and ranges. The first bad field throws a ContentError with the file and the
 * widget's path, so a caller gets a whole layout or none. The lookups use the same slash-separated
 * paths that the messages show.
 */
#include "content/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>

#include "content/json_reader.h"

namespace content {

namespace {

using nlohmann::json;

// Indexed by the value of UiKind: enumByName casts an index to the enum and uiKindName casts back.
// A new kind must take the same position here as in the enum, and needs its case in kindFields and
// hasImage.
constexpr std::array<const char*, 11> kKindNames{"object",      "image",     "text",       "button",
                                                 "slider",      "scrollbar", "scrollView", "layoutGroup",
                                                 "canvasGroup", "toggle",    "inputField"};

// The fields every widget has, then the ones of each group of kinds.
const std::set<std::string_view> kCommonFields{"name",     "kind", "anchor",  "anchorMin", "anchorMax", "pivot",
                                               "position", "size", "stretch", "active",    "scale",     "children"};
// Accepted by every kind except object and text. The views point at string literals, so they stay
// valid for the life of the program.
const std::set<std::string_view> kImageFields{"color",      "sprite",     "texture",    "raycastTarget", "imageType",
                                              "fillMethod", "fillOrigin", "fillAmount", "preserveAspect"};
// For the text kind alone. A button takes just "text", "fontSize" and "bold" from here, listed in
// its own case, and its "color" comes from the image fields.
const std::set<std::string_view> kTextFields{"text", "fontSize", "bold",  "alignment",
                                             "wrap", "bestFit",  "color", "raycastTarget"};

// The fields a kind accepts beyond the common ones. readNode rejects any key outside both sets, so
// a field newly read in readGraphic, readText or readControl must be added here too, or no layout
// can use it.
std::set<std::string_view> kindFields(UiKind kind) {
  std::set<std::string_view> out;
  auto add = [&out](std::initializer_list<std::string_view> names) { out.insert(names.begin(), names.end()); };
  auto addSet = [&out](const std::set<std::string_view>& names) { out.insert(names.begin(), names.end()); };
  switch (kind) {
  case UiKind::Object: break;
  case UiKind::Image: addSet(kImageFields); break;
  case UiKind::Text: addSet(kTextFields); break;
  case UiKind::Button:
    addSet(kImageFields);
    add({"text", "fontSize", "bold", "interactable"});
    break;
  case UiKind::Slider:
    addSet(kImageFields);
    add({"interactable", "value", "minValue", "maxValue", "direction", "fill", "handle"});
    break;
  case UiKind::Scrollbar:
    addSet(kImageFields);
    add({"interactable", "value", "direction", "barSize", "handle"});
    break;
  case UiKind::ScrollView:
    addSet(kImageFields);
    add({"interactable", "content", "scrollbar", "vertical", "horizontal"});
    break;
  case UiKind::LayoutGroup:
    addSet(kImageFields);
    add({"vertical", "spacing", "padding", "fitContent", "expandChildWidth"});
    break;
  case UiKind::CanvasGroup:
    addSet(kImageFields);
    add({"alpha", "interactable", "blocksRaycasts"});
    break;
  case UiKind::Toggle:
    addSet(kImageFields);
    add({"isOn", "interactable", "checkmark"});
    break;
  case UiKind::InputField:
    addSet(kImageFields);
    add({"interactable", "characterLimit", "textComponent", "placeholder"});
    break;
  }
  return out;
}

// Finds a name by exact, case-sensitive match and returns its index as the enum value, so each
// table must list its names in enum order. When nothing matches, the result is the enum's zero
// value, which may be a real choice; callers must test found before using it.
template <class E, std::size_t N>
E enumByName(const std::array<const char*, N>& names, std::string_view name, bool& found) {
  for (std::size_t i = 0; i < N; ++i)
    if (name == names[i]) {
      found = true;
      return static_cast<E>(i);
    }
  found = false;
  return E{};
}

// Joins the names for error messages, as in "Simple, Filled".
template <std::size_t N>
std::string listOf(const std::array<const char*, N>& names) {
  std::string out;
  for (const char* n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

// Row by row from the upper left, matching the values of UiTextAnchor: "MiddleCenter" has index 4.
constexpr std::array<const char*, 9> kAnchorNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                  "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                  "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr std::array<const char*, 2> kImageTypeNames{"Simple", "Filled"};
constexpr std::array<const char*, 3> kFillMethodNames{"Horizontal", "Vertical", "Radial360"};
constexpr std::array<const char*, 4> kDirectionNames{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};

// One JSON object of a layout with its place for messages: field errors read
// `file: where: "field" reason`.
class Reader {
public:
  // Keeps references to the JSON value and the file name, so both must outlive the Reader; the
  // place is copied. The value need not be an object: callers build a Reader first so that they
  // can report a wrong type through it.
  Reader(const json& value, const std::string& file, std::string where)
      : v_(value), file_(file), where_(std::move(where)) {}

  // An empty place is the document itself and prints as "(top)".
  [[noreturn]] void fail(const std::string& reason) const {
    throw ContentError(file_ + ": " + (where_.empty() ? std::string("(top)") : where_) + ": " + reason);
  }
  // Gives messages such as: file: Menu/Play: "size" must be an array of 2 numbers.
  [[noreturn]] void failField(std::string_view key, const std::string& reason) const {
    fail("\"" + std::string(key) + "\" " + reason);
  }

  // A key holding JSON null counts as present, so it fails the type checks instead of taking the
  // default.
  bool has(const char* key) const { return v_.contains(key); }
  const json& at(const char* key) const { return v_.at(key); }

  // For required fields. The opt and number readers below return nullopt for an absent key, which
  // leaves the default to the caller.
  std::string string(const char* key) const {
    if (!has(key)) failField(key, "is missing");
    return stringOf(key, at(key));
  }
  std::optional<std::string> optString(const char* key) const {
    if (!has(key)) return std::nullopt;
    return stringOf(key, at(key));
  }
  // Both bounds are inclusive. The range is tested on the double, before narrowing to float, so
  // the message shows the number as it was read.
  std::optional<float> number(const char* key, double min, double max) const {
    if (!has(key)) return std::nullopt;
    const json& j = at(key);
    // The type test must come first, since get<double>() throws the JSON library's own error on a
    // string or an object, without the widget's place.
    if (!j.is_number() || !std::isfinite(j.get<double>())) failField(key, "must be a number");
    const double d = j.get<double>();
    if (d < min || d > max) {
      std::ostringstream m;
      m << "must be between " << min << " and " << max << " (is " << d << ")";
      failField(key, m.str());
    }
    return static_cast<float>(d);
  }
  // Inclusive bounds as well. A number written with a fraction or exponent, such as 3.0, is a
  // floating-point value to the JSON library and is refused.
  std::optional<int> integer(const char* key, int min, int max) const {
    if (!has(key)) return std::nullopt;
    const json& j = at(key);
    if (!j.is_number_integer()) failField(key, "must be a whole number");
    // Read wider than int so that a value like 3000000000 reaches the range test intact instead of
    // being cut down first.
    const auto i = j.get<long long>();
    if (i < min || i > max)
      failField(key, "must be between " + std::to_string(min) + " and " + std::to_string(max) + " (is " +
                         std::to_string(i) + ")");
    return static_cast<int>(i);
  }
  std::optional<bool> boolean(const char* key) const {
    if (!has(key)) return std::nullopt;
    if (!at(key).is_boolean()) failField(key, "must be true or false");
    return at(key).get<bool>();
  }
  // An array of N numbers.
  template <std::size_t N>
  std::optional<std::array<float, N>> numbers(const char* key) const {
    if (!has(key)) return std::nullopt;
    return numbersOf<N>(key, at(key));
  }
  // Takes the value apart from its key, for callers that have already fetched it or that iterate
  // over an object, as readPalette does. The length must match N exactly; nothing is padded or
  // cut.
  template <std::size_t N>
  std::array<float, N> numbersOf(std::string_view key, const json& j) const {
    if (!j.is_array() || j.size() != N) failField(key, "must be an array of " + std::to_string(N) + " numbers");
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
      if (!j[i].is_number() || !std::isfinite(j[i].get<double>()))
        failField(key, "must be an array of " + std::to_string(N) + " numbers");
      out[i] = j[i].get<float>();
    }
    return out;
  }
  // Reads a string and maps it through the name table. An absent key gives nullopt, while an
  // unknown name is an error that lists the valid ones.
  template <class E, std::size_t N>
  std::optional<E> choice(const char* key, const std::array<const char*, N>& names) const {
    const std::optional<std::string> s = optString(key);
    if (!s) return std::nullopt;
    bool found = false;
    const E e = enumByName<E>(names, *s, found);
    if (!found) failField(key, "must be one of " + listOf(names) + " (is \"" + *s + "\")");
    return e;
  }

  const json& value() const { return v_; }
  const std::string& where() const { return where_; }

private:
  std::string stringOf(std::string_view key, const json& j) const {
    if (!j.is_string()) failField(key, "must be a string");
    return j.get<std::string>();
  }

  const json& v_;
  const std::string& file_;
  std::string where_;
};

// Walks one document and writes straight into the given UiLayoutFile, whose file name must already
// be set because each message starts with it.
class LayoutParser {
public:
  LayoutParser(UiLayoutFile& out) : out_(out) {}

  void parse(const json& doc) {
    const Reader top(doc, out_.file, "");
    if (!doc.is_object()) top.fail("must be an object");
    // Unknown keys are errors rather than ignored, so a misspelt optional field cannot silently
    // fall back to its default.
    for (const auto& [key, value] : doc.items())
      if (key != "canvas" && key != "palette" && key != "widgets" && key != "templates")
        top.failField(key, "is not a layout field (canvas, palette, widgets, templates)");
    // The palette has to be complete before any widget is read, because color() looks names up in
    // it at once and stores the resulting value, not the name.
    if (top.has("palette")) readPalette(top.at("palette"));
    if (top.has("canvas")) readCanvas(top.at("canvas"));
    if (!top.has("widgets")) top.failField("widgets", "is missing");
    // Widgets and templates both start from an empty parent path. Each list checks its own names,
    // so a template may share its name with a top-level widget.
    out_.widgets = readList(top.at("widgets"), "widgets", "");
    if (top.has("templates")) out_.templates = readList(top.at("templates"), "templates", "");
  }

private:
  void readPalette(const json& p) {
    const Reader r(p, out_.file, "palette");
    if (!p.is_object()) r.fail("must be an object of named colours");
    for (const auto& [name, value] : p.items()) {
      // Three numbers are an opaque colour: [1, 0.5, 0] is stored as {1, 0.5, 0, 1}. Everything
      // else must be four numbers, or numbersOf reports it.
      if (value.is_array() && value.size() == 3) {
        const auto c = r.numbersOf<3>(name, value);
        out_.palette[name] = checkedColor(r, name, {c[0], c[1], c[2], 1.0f});
      } else {
        out_.palette[name] = checkedColor(r, name, r.numbersOf<4>(name, value));
      }
    }
  }

  // Passes the colour through unchanged if all four parts lie within 0 to 1, both ends included;
  // nothing is clamped.
  static UiColor checkedColor(const Reader& r, std::string_view key, UiColor c) {
    for (float f : c)
      if (f < 0 || f > 1) r.failField(key, "must hold colour parts between 0 and 1");
    return c;
  }

  void readCanvas(const json& c) {
    const Reader r(c, out_.file, "canvas");
    if (!c.is_object()) r.fail("must be an object");
    for (const auto& [key, value] : c.items())
      if (key != "name" && key != "sortOrder") r.failField(key, "is not a canvas field (name, sortOrder)");
    // A canvas that is present must have a name; the sort order defaults to 0. The settings reach
    // the output only after both fields were read.
    UiCanvasSettings settings;
    settings.name = r.string("name");
    settings.sortOrder = r.integer("sortOrder", -32768, 32767).value_or(0);
    out_.canvas = settings;
  }

  // Returns nullopt when no colour is given, which hasImage relies on to tell an unset colour from
  // a set one, even a fully transparent one.
  std::optional<UiColor> color(const Reader& r) const {
    if (!r.has("color")) return std::nullopt;
    const json& j = r.at("color");
    if (j.is_string()) {
      const std::string name = j.get<std::string>();
      // The palette's names go into the message so that a misspelling can be corrected without
      // opening the file's palette.
      const auto it = out_.palette.find(name);
      if (it == out_.palette.end()) {
        std::string names;
        for (const auto& [n, _] : out_.palette) names += (names.empty() ? "" : ", ") + n;
        r.failField("color", "names no colour of the palette (\"" + name + "\"; the palette has " +
                                 (names.empty() ? std::string("none") : names) + ")");
      }
      return it->second;
    }
    if (j.is_array() && j.size() == 3) {
      const auto c = r.numbersOf<3>("color", j);
      return checkedColor(r, "color", {c[0], c[1], c[2], 1.0f});
    }
    // Lengths other than 3 and 4 are caught here so that the message can mention all the accepted
    // forms; numbersOf<4> then checks the elements.
    if (!j.is_array() || j.size() != 4) r.failField("color", "must be a palette name or an array of 3 or 4 numbers");
    return checkedColor(r, "color", r.numbersOf<4>("color", j));
  }

  // Reads an array of sibling widgets. It recurses with readNode: a node reads its "children"
  // through this method, passing its own path as the parent.
  std::vector<UiNode> readList(const json& list, const std::string& listName, const std::string& parentPath) {
    const Reader r(list, out_.file, parentPath);
    if (!list.is_array()) r.failField(listName, "must be an array of widgets");
    std::vector<UiNode> nodes;
    // Until a widget's name is known, messages place it by slot, such as widgets[0] or
    // Menu/children[2].
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string slot =
          (parentPath.empty() ? listName : parentPath + "/" + listName) + "[" + std::to_string(i) + "]";
      // The node is read with its whole subtree before its name is compared with the earlier
      // siblings. Sibling names must be unique because findIn takes the first match and never
      // tries another.
      UiNode node = readNode(list[i], slot, parentPath);
      for (const UiNode& sibling : nodes)
        if (sibling.name == node.name)
          Reader(list[i], out_.file, node.path)
              .failField("name", "is used twice under " + (parentPath.empty() ? std::string("the top") : parentPath));
      nodes.push_back(std::move(node));
    }
    return nodes;
  }

  // Builds one widget in a fixed order: name, kind, allowed fields, values, children, references.
  // Each step relies on the ones before it.
  UiNode readNode(const json& j, const std::string& slot, const std::string& parentPath) {
    if (!j.is_object()) Reader(j, out_.file, slot).fail("must be an object (a widget)");
    UiNode n;
    {
      const Reader named(j, out_.file, slot);
      // The name is checked under the slot, since the path is made from it. A '/' is refused
      // because it separates the names in a path.
      n.name = named.string("name");
      if (n.name.empty() || n.name.find('/') != std::string::npos)
        named.failField("name", "must be a non-empty name without '/' (is \"" + n.name + "\")");
    }
    n.path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
    const Reader r(j, out_.file, n.path);
    // The kind comes before the field check because it decides which keys are allowed.
    const std::string kind = r.string("kind");
    bool found = false;
    n.kind = enumByName<UiKind>(kKindNames, kind, found);
    if (!found) r.failField("kind", "must be one of " + listOf(kKindNames) + " (is \"" + kind + "\")");
    // With foreign keys rejected here, the readers below can run alike for every kind: a field the
    // kind lacks is surely absent and gets its default. A "sprite" on a text widget stops here
    // with "is not a field of a text widget".
    const std::set<std::string_view> fields = kindFields(n.kind);
    for (const auto& [key, value] : j.items())
      if (!kCommonFields.count(key) && !fields.count(key))
        r.failField(key, "is not a field of " + uiKindPhrase(n.kind));

    readRect(r, n.rect);
    n.active = r.boolean("active").value_or(true);
    if (r.has("scale")) {
      const json& s = r.at("scale");
      // Two numbers scale x and y and leave z at 1, so [2, 3] becomes {2, 3, 1}.
      if (s.is_array() && s.size() == 2) {
        const auto xy = r.numbersOf<2>("scale", s);
        n.scale = {xy[0], xy[1], 1.0f};
      } else {
        if (!s.is_array() || s.size() != 3) r.failField("scale", "must be an array of 2 or 3 numbers");
        n.scale = r.numbersOf<3>("scale", s);
      }
    }
    readGraphic(r, n);
    readText(r, n.textStyle);
    readControl(r, n.control);
    // Children must be in place before the checks that follow, since both the label check and the
    // references search them with find. A button's "text" counts as given even when its string is
    // empty.
    if (r.has("children")) n.children = readList(r.at("children"), "children", n.path);
    // A button's label is its child "Text".
    if (n.kind == UiKind::Button && n.textStyle.text && n.find("Text"))
      r.failField("text", "makes the child \"Text\", which the children name again");
    // A reference is a path relative to this widget, so it can name a deeper descendant, such as
    // Area/Handle, but not a sibling or a parent.
    checkReference(r, n, "handle", n.control.handle);
    checkReference(r, n, "fill", n.control.fill);
    checkReference(r, n, "checkmark", n.control.checkmark);
    checkReference(r, n, "content", n.control.content);
    checkReference(r, n, "scrollbar", n.control.scrollbar);
    checkReference(r, n, "textComponent", n.control.textComponent);
    checkReference(r, n, "placeholder", n.control.placeholder);
    return n;
  }

  // Fills the rectangle either from "stretch" alone or from the separate fields. Fields that are
  // not given leave the rect's existing values in place.
  static void readRect(const Reader& r, UiRect& rect) {
    if (r.has("stretch")) {
      // Stretch sets all of these values itself, so a second source for any of them is an error
      // instead of being overwritten.
      for (const char* other : {"anchor", "anchorMin", "anchorMax", "pivot", "position", "size"})
        if (r.has(other)) r.failField("stretch", std::string("cannot be combined with \"") + other + "\"");
      std::array<float, 4> m{0, 0, 0, 0};
      const json& s = r.at("stretch");
      // The value true means four zero margins. The value false is refused; leaving the key out is
      // the way not to stretch.
      if (s.is_boolean()) {
        if (!s.get<bool>()) r.failField("stretch", "must be true or an array of 4 margins (left, bottom, right, top)");
      } else {
        if (!s.is_array() || s.size() != 4)
          r.failField("stretch", "must be true or an array of 4 margins (left, bottom, right, top)");
        m = r.numbersOf<4>("stretch", s);
      }
      // The anchors span the whole parent, so size is the difference from the parent's size and
      // position is the shift of the centre. Margins [10, 20, 30, 40] give size {-40, -60} and
      // position {-10, -10}: in a parent 200 wide the widget is 160 wide with its centre at 90, so
      // it runs from 10 to 170 and leaves 30 on the right.
      rect.anchorMin = {0, 0};
      rect.anchorMax = {1, 1};
      rect.pivot = {0.5f, 0.5f};
      rect.size = {-(m[0] + m[2]), -(m[1] + m[3])};
      rect.position = {(m[0] - m[2]) * 0.5f, (m[1] - m[3]) * 0.5f};
      return;
    }
    if (r.has("anchor") && (r.has("anchorMin") || r.has("anchorMax")))
      r.failField("anchor", "cannot be combined with \"anchorMin\" or \"anchorMax\"");
    // One point serves as both anchors and the pivot. It must be applied before "pivot", which may
    // be combined with it and then replaces just the pivot.
    if (auto a = r.numbers<2>("anchor")) rect.anchorMin = rect.anchorMax = rect.pivot = *a;
    if (auto a = r.numbers<2>("anchorMin")) rect.anchorMin = *a;
    if (auto a = r.numbers<2>("anchorMax")) rect.anchorMax = *a;
    if (auto p = r.numbers<2>("pivot")) rect.pivot = *p;
    if (auto p = r.numbers<2>("position")) rect.position = *p;
    if (auto s = r.numbers<2>("size")) rect.size = *s;
  }

  // Colour, raycastTarget and fillAmount stay optional in the result so that later code can tell
  // "not given" from a value; the others get their defaults here.
  void readGraphic(const Reader& r, UiNode& n) const {
    UiGraphic& g = n.graphic;
    g.color = color(r);
    g.sprite = r.optString("sprite").value_or("");
    g.texture = r.optString("texture").value_or("");
    g.raycastTarget = r.boolean("raycastTarget");
    g.imageType = r.choice<UiImageType>("imageType", kImageTypeNames).value_or(UiImageType::Simple);
    g.fillMethod = r.choice<UiFillMethod>("fillMethod", kFillMethodNames).value_or(UiFillMethod::Horizontal);
    g.fillOrigin = r.integer("fillOrigin", 0, 1).value_or(0);
    g.fillAmount = r.number("fillAmount", 0.0, 1.0);
    g.preserveAspect = r.boolean("preserveAspect").value_or(false);
  }

  // Text, size and boldness stay optional; the label check in readNode depends on knowing whether
  // "text" was given.
  static void readText(const Reader& r, UiTextStyle& t) {
    t.text = r.optString("text");
    t.fontSize = r.number("fontSize", 1.0, 400.0);
    t.bold = r.boolean("bold");
    t.alignment = r.choice<UiTextAnchor>("alignment", kAnchorNames).value_or(UiTextAnchor::MiddleCenter);
    t.wrap = r.boolean("wrap").value_or(true);
    t.bestFit = r.boolean("bestFit").value_or(false);
  }

  static void readControl(const Reader& r, UiControl& c) {
    c.interactable = r.boolean("interactable").value_or(true);
    c.minValue = r.number("minValue", -1e9, 1e9).value_or(0.0f);
    c.maxValue = r.number("maxValue", -1e9, 1e9).value_or(1.0f);
    // Compared after the defaults are filled in, so a slider with "minValue" 5 and no "maxValue"
    // fails, as the maximum is then 1. Equal limits are accepted.
    if (c.maxValue < c.minValue) r.failField("maxValue", "must not be below \"minValue\"");
    c.value = r.number("value", -1e9, 1e9);
    c.direction = r.choice<UiDirection>("direction", kDirectionNames);
    c.barSize = r.number("barSize", 0.0, 1.0);
    c.handle = r.optString("handle").value_or("");
    c.fill = r.optString("fill").value_or("");
    c.checkmark = r.optString("checkmark").value_or("");
    c.content = r.optString("content").value_or("");
    c.scrollbar = r.optString("scrollbar").value_or("");
    c.vertical = r.boolean("vertical").value_or(true);
    c.horizontal = r.boolean("horizontal").value_or(false);
    c.spacing = r.number("spacing", 0.0, 10000.0).value_or(8.0f);
    c.padding = r.number("padding", 0.0, 10000.0).value_or(8.0f);
    c.fitContent = r.boolean("fitContent").value_or(true);
    c.expandChildWidth = r.boolean("expandChildWidth").value_or(true);
    c.alpha = r.number("alpha", 0.0, 1.0).value_or(1.0f);
    c.blocksRaycasts = r.boolean("blocksRaycasts").value_or(true);
    c.isOn = r.boolean("isOn").value_or(false);
    c.characterLimit = r.integer("characterLimit", 0, 100000).value_or(0);
    c.textComponent = r.optString("textComponent").value_or("");
    c.placeholder = r.optString("placeholder").value_or("");
  }

  // An empty path means there is no reference to check. The Reader must be the widget's own, so
  // that the message carries its path.
  static void checkReference(const Reader& r, const UiNode& n, const char* key, const std::string& childPath) {
    if (!childPath.empty() && !n.find(childPath)) r.failField(key, "names no child (\"" + childPath + "\")");
  }

  UiLayoutFile& out_;
};

// Splits off the first name and recurses into that node's children with the rest: "Menu/Row/Label"
// matches Menu here, then looks for "Row/Label" below it. The pointer leads into the given tree
// and is valid only while the vectors holding the node stay unchanged.
const UiNode* findIn(const std::vector<UiNode>& nodes, std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const UiNode& n : nodes)
    if (n.name == head) return slash == std::string_view::npos ? &n : findIn(n.children, path.substr(slash + 1));
  return nullptr;
}

} // namespace

// Gives the same spelling that the layout's "kind" field uses.
const char* uiKindName(UiKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

// Picks the article by the first letter: "an image widget", "a slider widget".
std::string uiKindPhrase(UiKind kind) {
  const std::string name = uiKindName(kind);
  const bool vowel = std::string_view("aeiou").find(name.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + name + " widget";
}

// Controls in the first group have an image in any case. The containers have one only if the
// layout gave a colour or a sprite, so a plain layout group stays without a picture.
bool UiNode::hasImage() const {
  switch (kind) {
  case UiKind::Image:
  case UiKind::Button:
  case UiKind::Slider:
  case UiKind::Scrollbar:
  case UiKind::InputField:
  case UiKind::Toggle: return true;
  case UiKind::ScrollView:
  case UiKind::LayoutGroup:
  case UiKind::CanvasGroup: return graphic.color.has_value() || !graphic.sprite.empty();
  case UiKind::Object:
  case UiKind::Text: return false;
  }
  return false;
}

// Searches below this node; its own name is not part of the path.
const UiNode* UiNode::find(const std::string& relativePath) const { return findIn(children, relativePath); }

const UiNode* UiLayoutFile::find(const std::string& path) const { return findIn(widgets, path); }

// Compares the whole name against the top level of the templates, without walking a path. Nodes
// inside a template are reached through its own find.
const UiNode* UiLayoutFile::findTemplate(const std::string& name) const {
  for (const UiNode& t : templates)
    if (t.name == name) return &t;
  return nullptr;
}

UiLayoutFile readUiLayout(const std::string& path, const std::string& name) {
  const json doc = readJsonFile(path);
  UiLayoutFile out;
  // Set before parsing because the messages quote it. The path opens the file, while the name is
  // what a reader of the message sees.
  out.file = name;
  LayoutParser(out).parse(doc);
  return out;
}

UiLayoutFile loadUiLayout(const std::string& name) { return readUiLayout(contentPath(name), name); }

} // namespace content
