#pragma once
// Screen layouts as data (content/ui/*.json): a tree of widgets with their placement, look and
// kind, read as plain records. Scene code builds the tree and binds the widgets by path
// ("PauseDialogue/Card/Resume"). Errors name the file, the widget's path and the field, e.g.
// `ui/gameplay_hud.json: HudPanel/ScorePanel/Points: "fontSize" must be a number`.
//
// A file holds an optional "canvas" (name, sortOrder), an optional "palette" of named colours
// that widgets use instead of repeated numbers, the "widgets" tree and optional "templates"
// (widget trees instantiated at run time, such as the rows of a list).

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace content {

using UiVec2 = std::array<float, 2>;
using UiVec3 = std::array<float, 3>;
using UiColor = std::array<float, 4>; // r, g, b, a in 0..1

enum class UiKind {
  Object,      // a bare rectangle (a group of children)
  Image,       // a sprite or render texture, tinted
  Text,        //
  Button,      // an image that clicks, with an optional label
  Slider,      // a value bar with its "fill" and "handle" children
  Scrollbar,   // a bar whose "handle" child follows the value
  ScrollView,  // a clipped window onto its "content" child
  LayoutGroup, // arranges its children in a column or row
  CanvasGroup, // alpha and interaction for its sub-tree
  Toggle,      // a check box whose "checkmark" child shows while on
  InputField,  // a line of text entry
};
// The name a file uses for a kind ("scrollView"), and as a phrase ("an image widget").
const char* uiKindName(UiKind kind);
std::string uiKindPhrase(UiKind kind);

enum class UiTextAnchor {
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
enum class UiImageType { Simple, Filled };
enum class UiFillMethod { Horizontal, Vertical, Radial360 };
enum class UiDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// Placement inside the parent's rectangle. "anchor" puts both anchors and the pivot at one
// point; "stretch" fills the parent inset by margins (left, bottom, right, top).
struct UiRect {
  UiVec2 anchorMin{0.5f, 0.5f};
  UiVec2 anchorMax{0.5f, 0.5f};
  UiVec2 pivot{0.5f, 0.5f};
  UiVec2 position{0, 0}; // of the pivot from the anchors' reference point
  UiVec2 size{100, 100}; // added to the anchored span
};

struct UiGraphic {
  std::optional<UiColor> color; // an image's tint or a text's colour
  std::string sprite;           // empty: the kind's default
  std::string texture;          // a render texture instead of a sprite
  std::optional<bool> raycastTarget;
  UiImageType imageType = UiImageType::Simple;
  UiFillMethod fillMethod = UiFillMethod::Horizontal;
  int fillOrigin = 0;
  std::optional<float> fillAmount;
  bool preserveAspect = false;
};

struct UiTextStyle {
  std::optional<std::string> text; // a text's string, a button's or toggle's label
  std::optional<float> fontSize;
  std::optional<bool> bold;
  UiTextAnchor alignment = UiTextAnchor::MiddleCenter;
  bool wrap = true;
  bool bestFit = false;
};

// Settings of the interactive kinds; each kind reads the ones it has.
struct UiControl {
  bool interactable = true;
  std::optional<float> value; // slider, scrollbar
  float minValue = 0, maxValue = 1;
  std::optional<UiDirection> direction;
  std::optional<float> barSize; // scrollbar: the handle's share of the bar
  std::string handle;           // slider, scrollbar: the child path of the handle
  std::string fill;             // slider: the child path of the fill
  std::string content;          // scroll view: the child path of the scrolled content
  std::string scrollbar;        // scroll view: the child path of its vertical bar
  bool vertical = true;         // scroll view, layout group
  bool horizontal = false;      // scroll view
  float spacing = 8, padding = 8;
  bool fitContent = true, expandChildWidth = true;
  float alpha = 1;            // canvas group
  bool blocksRaycasts = true; // canvas group
  bool isOn = false;          // toggle
  std::string checkmark;      // toggle: the child path of the graphic shown while on
  int characterLimit = 0;     // input field
  std::string textComponent;  // input field: child paths of its text and placeholder
  std::string placeholder;
};

struct UiNode {
  std::string name;
  std::string path; // names from the top of the tree, joined by '/'
  UiKind kind = UiKind::Object;
  UiRect rect;
  UiGraphic graphic;
  UiTextStyle textStyle;
  UiControl control;
  bool active = true;
  UiVec3 scale{1, 1, 1};
  std::vector<UiNode> children;

  // Whether this node carries an image (always for images, buttons, sliders, scrollbars,
  // toggles and input fields; for groups and scroll views only when it sets a colour or sprite).
  bool hasImage() const;
  // The descendant at a path relative to this node, or null.
  const UiNode* find(const std::string& relativePath) const;
};

struct UiCanvasSettings {
  std::string name;
  int sortOrder = 0; // higher draws on top
};

struct UiLayoutFile {
  std::string file; // the name errors use ("ui/gameplay_hud.json")
  std::optional<UiCanvasSettings> canvas;
  std::map<std::string, UiColor> palette;
  std::vector<UiNode> widgets;
  std::vector<UiNode> templates;

  // The widget at a path from the top, or null.
  const UiNode* find(const std::string& path) const;
  const UiNode* findTemplate(const std::string& name) const;
};

// Reads a layout from a file; `name` is how errors name it. Throws ContentError.
UiLayoutFile readUiLayout(const std::string& path, const std::string& name);
// Reads content/<name> ("ui/gameplay_hud.json").
UiLayoutFile loadUiLayout(const std::string& name);

} // namespace content
