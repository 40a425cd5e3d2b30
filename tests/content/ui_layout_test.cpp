// The screen layouts of content/ui: every shipped file reads, a layout's placement, palette,
// references and templates come through as written, and a wrong field names the file, the
// widget's path and the field.

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include "content/json_reader.h"
#include "content/ui_layout.h"
#include "support/content_files.h"

namespace {

namespace fs = std::filesystem;
using content::UiKind;

// Writes the text to a content file and reads it back through readUiLayout, so the tests parse
// real files. The second argument is the name that errors begin with, which is why the expected
// messages say ui/test.json although the file written is called ui.json.
content::UiLayoutFile readText(const std::string& text) {
  return content::readUiLayout(testing_support::writeContentFile("ui.json", text), "ui/test.json");
}

// Walks the folder instead of a fixed list of names, so a layout added to ui is checked without
// touching this test. The walk does not go down into subfolders.
TEST(UiLayoutTest, EveryShippedLayoutReads) {
  const fs::path dir = content::contentPath("ui");
  // Has to be fatal: directory_iterator throws when the folder does not exist.
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = "ui/" + entry.path().filename().string();
    // The checks in this loop do not say which layout they looked at; the trace adds the name to
    // their failures.
    SCOPED_TRACE(name);
    // Declared outside the macro so that the result of the assignment inside it can still be
    // checked afterwards. Both checks are non-fatal, so one bad layout does not hide problems in
    // the next.
    content::UiLayoutFile f;
    EXPECT_NO_THROW(f = content::loadUiLayout(name));
    EXPECT_FALSE(f.widgets.empty());
    ++files;
  }
  // Without this, a folder holding no .json files would pass with nothing checked.
  EXPECT_GT(files, 0);
}

TEST(UiLayoutTest, PlacementPaletteReferencesAndTemplatesReadAsWritten) {
  // One document exercises many features at once. The scroll view and the scrollbar name their
  // parts ("Rows", "Bar", "Handle") ahead of the children that carry those names, so a reference
  // has to work when its target comes later in the text.
  const auto f = readText(R"({
    "canvas": {"name": "HUD", "sortOrder": 4},
    "palette": {"glass": [0.1, 0.2, 0.3, 0.5], "ink": [0, 0, 0]},
    "widgets": [
      {"name": "Panel", "kind": "image", "anchor": [0, 1], "position": [16, -16], "size": [300, 96], "color": "glass",
       "children": [
        {"name": "Fill", "kind": "object", "stretch": [1, 2, 3, 4]},
        {"name": "Label", "kind": "text", "text": "Hi", "fontSize": 24, "bold": true, "alignment": "MiddleLeft",
         "color": "ink", "pivot": [0, 0.5], "active": false, "scale": [0, 1]},
        {"name": "List", "kind": "scrollView", "content": "Rows", "scrollbar": "Bar", "children": [
          {"name": "Rows", "kind": "layoutGroup", "spacing": 6},
          {"name": "Bar", "kind": "scrollbar", "handle": "Handle", "direction": "TopToBottom",
           "children": [{"name": "Handle", "kind": "image"}]}
        ]}
      ]}
    ],
    "templates": [{"name": "Row", "kind": "button", "text": "Go", "size": [200, 44]}]
  })");
  // Fatal because the lines below dereference the canvas; the same goes for the null checks after
  // the lookups.
  ASSERT_TRUE(f.canvas);
  EXPECT_EQ(f.canvas->name, "HUD");
  EXPECT_EQ(f.canvas->sortOrder, 4);

  // Lookup goes by the names from the top widget down, joined with '/', and gives null when no
  // widget has that path.
  const content::UiNode* panel = f.find("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->kind, UiKind::Image);
  EXPECT_EQ(panel->rect.anchorMin, (content::UiVec2{0, 1}));
  EXPECT_EQ(panel->rect.pivot, (content::UiVec2{0, 1})) << "an anchor point is also the pivot";
  // The widget only says "glass"; by the time it is read the name has been replaced with the
  // palette's four parts.
  EXPECT_EQ(panel->graphic.color, (content::UiColor{0.1f, 0.2f, 0.3f, 0.5f}));

  const content::UiNode* fill = f.find("Panel/Fill");
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->path, "Panel/Fill");
  EXPECT_EQ(fill->rect.anchorMax, (content::UiVec2{1, 1}));
  // The insets [1, 2, 3, 4] stand for left, bottom, right, top. The anchors span the parent, so
  // size is what is added to the parent's extent: -(1 + 3) = -4 across and -(2 + 4) = -6 upwards.
  EXPECT_EQ(fill->rect.size, (content::UiVec2{-4, -6})) << "left + right, bottom + top";
  // Unequal insets shift the centre by half their difference: (1 - 3) / 2 = -1 and (2 - 4) / 2 =
  // -1.
  EXPECT_EQ(fill->rect.position, (content::UiVec2{-1, -1}));

  const content::UiNode* label = f.find("Panel/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textStyle.text, "Hi");
  EXPECT_EQ(label->textStyle.fontSize, 24.0f);
  EXPECT_EQ(label->textStyle.alignment, content::UiTextAnchor::MiddleLeft);
  EXPECT_EQ(label->graphic.color, (content::UiColor{0, 0, 0, 1})) << "three parts are opaque";
  // A pivot written in the widget is kept as it stands; compare Panel, whose pivot came from its
  // anchor.
  EXPECT_EQ(label->rect.pivot, (content::UiVec2{0, 0.5f}));
  EXPECT_FALSE(label->active);
  // The layout gives two parts, [0, 1]; the third is filled in as 1, and the zero is kept as a
  // valid scale.
  EXPECT_EQ(label->scale, (content::UiVec3{0, 1, 1}));

  const content::UiNode* list = f.find("Panel/List");
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->hasImage()) << "a scroll view without colour or sprite draws nothing";
  EXPECT_EQ(list->control.content, "Rows");
  // A node's own find takes a path relative to that node, while the file's find starts at the top.
  // Comparing pointers shows that both reach the same node, not an equal copy.
  EXPECT_EQ(list->find("Bar/Handle"), f.find("Panel/List/Bar/Handle"));
  EXPECT_EQ(f.find("Panel/List/Bar")->control.direction, content::UiDirection::TopToBottom);
  EXPECT_EQ(f.find("Panel/List/Rows")->control.spacing, 6.0f);
  EXPECT_EQ(f.find("Panel/Missing"), nullptr);

  // Templates have a lookup of their own, so a template's name cannot be mistaken for a widget's
  // path.
  const content::UiNode* row = f.findTemplate("Row");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->kind, UiKind::Button);
  EXPECT_EQ(f.find("Row"), nullptr) << "templates are not part of the tree";
}

// Each case breaks one thing in an otherwise valid layout and looks for the message in the error.
// A widget without a usable name is reported by its index, as children[0], because it has no path
// of its own yet.
TEST(UiLayoutTest, ErrorsNameTheFileTheWidgetPathAndTheField) {
  // A layout with one placeholder widget under HudPanel/ScorePanel.
  auto layout = [](const std::string& widget, const std::string& top = "") {
    // `top` lands right after the opening brace, so a non-empty value must end with a comma.
    // `widget` may be empty, giving no children, or hold several objects separated by commas, as
    // the duplicate name case does.
    return "{" + top + R"("palette": {"glass": [0, 0, 0, 0.5]}, "widgets": [{"name": "HudPanel", "kind": "object",
      "children": [{"name": "ScorePanel", "kind": "image", "children": [)" +
           widget + "]}]}]}";
  };
  struct Case {
    std::string text;
    std::string expected;
  };
  // Some expected texts stop early, such as "must be one of object, image, text,", so that
  // extending the list of kinds further on does not break the case.
  const Case cases[] = {
      {layout(R"({"name": "Points", "kind": "text", "fontSize": "big"})"),
       R"(ui/test.json: HudPanel/ScorePanel/Points: "fontSize" must be a number)"},
      {layout(R"({"name": "Points", "kind": "text", "fontSize": 0})"),
       R"(ui/test.json: HudPanel/ScorePanel/Points: "fontSize" must be between 1 and 400 (is 0))"},
      {layout(R"({"name": "Points", "kind": "text", "fontSzie": 20})"),
       R"(ui/test.json: HudPanel/ScorePanel/Points: "fontSzie" is not a field of a text widget)"},
      {layout(R"({"name": "Icon", "kind": "image", "fontSize": 20})"),
       R"(ui/test.json: HudPanel/ScorePanel/Icon: "fontSize" is not a field of an image widget)"},
      {layout(R"({"name": "Icon", "kind": "image", "color": "glas"})"),
       R"(ui/test.json: HudPanel/ScorePanel/Icon: "color" names no colour of the palette ("glas"; the palette has glass))"},
      {layout(R"({"name": "Icon", "kind": "image", "color": [1, 0, 2]})"),
       R"(ui/test.json: HudPanel/ScorePanel/Icon: "color" must hold colour parts between 0 and 1)"},
      {layout(R"({"name": "Icon", "kind": "image", "size": [10]})"),
       R"(ui/test.json: HudPanel/ScorePanel/Icon: "size" must be an array of 2 numbers)"},
      {layout(R"({"name": "Icon", "kind": "image", "stretch": true, "anchor": [0, 1]})"),
       R"(ui/test.json: HudPanel/ScorePanel/Icon: "stretch" cannot be combined with "anchor")"},
      {layout(R"({"name": "Icon", "kind": "picture"})"),
       R"(ui/test.json: HudPanel/ScorePanel/Icon: "kind" must be one of object, image, text,)"},
      {layout(R"({"kind": "image"})"), R"(ui/test.json: HudPanel/ScorePanel/children[0]: "name" is missing)"},
      {layout(R"({"name": "A/B", "kind": "image"})"),
       R"(ui/test.json: HudPanel/ScorePanel/children[0]: "name" must be a non-empty name without '/')"},
      {layout(R"({"name": "Icon", "kind": "image"}, {"name": "Icon", "kind": "text"})"),
       R"(ui/test.json: HudPanel/ScorePanel/Icon: "name" is used twice under HudPanel/ScorePanel)"},
      {layout(R"({"name": "Points", "kind": "text", "alignment": "Left"})"),
       R"(ui/test.json: HudPanel/ScorePanel/Points: "alignment" must be one of UpperLeft,)"},
      {layout(R"({"name": "Bar", "kind": "scrollbar", "handle": "Knob"})"),
       R"(ui/test.json: HudPanel/ScorePanel/Bar: "handle" names no child ("Knob"))"},
      {layout(R"({"name": "Go", "kind": "button", "text": "Go", "children": [{"name": "Text", "kind": "text"}]})"),
       R"(ui/test.json: HudPanel/ScorePanel/Go: "text" makes the child "Text")"},
      {layout(R"({"name": "Icon", "kind": "image", "active": 1})"),
       R"(ui/test.json: HudPanel/ScorePanel/Icon: "active" must be true or false)"},
      {layout("", R"("canvas": {"sortOrder": 1}, )"), R"(ui/test.json: canvas: "name" is missing)"},
      {layout("", R"("widget": [], )"), R"(ui/test.json: (top): "widget" is not a layout field)"},
      {R"({"widgets": {}})", R"(ui/test.json: (top): "widgets" must be an array of widgets)"},
      {R"({"widgets": [)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // The layout that was read is thrown away; only the error text matters here.
    const std::string error = testing_support::contentErrorOf([&] { readText(c.text); });
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nfor: " << c.text;
  }
}

} // namespace
