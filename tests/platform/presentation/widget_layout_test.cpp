// The layout pass: a list is arranged anew in the frame after anything that places it
// changed, once, and an unchanged canvas is left as it is.

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "presentation_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using platform::Canvas;
using platform::LayoutGroup;
using platform::RectTransform;
using presentation_test::NullPresentationTest;
namespace widgets = platform::widgets;

// A list hanging from the top of the canvas: padding 5, spacing 10, rows R0..R2 of 100 x 40.
class WidgetLayout : public NullPresentationTest {
public:
  WidgetLayout() : c(canvas()), list(widgets::object("List", c.transform())) {
    RectTransform& rt = RectTransform::of(list);
    rt.anchorMin = rt.anchorMax = {0.5f, 1};
    rt.pivot = {0.5f, 1};
    // The height of 0 gives way in the first layout pass to the one the group works out from its
    // rows: 5 + 3 * 40 + 2 * 10 + 5 = 150. With the pivot at the top, the list grows downwards.
    rt.sizeDelta = {300, 0};
    group = &list.addComponent<LayoutGroup>();
    group->spacing = 10;
    group->padding = 5;
    for (int i = 0; i < 3; ++i) addRow(list, "R" + std::to_string(i));
  }
  // The screen size is static and outlives the fixture, so the tests that change it would
  // otherwise pass their size on to the next.
  ~WidgetLayout() override { engine::Screen::setSize(1280, 720); }

  static GameObject& addRow(GameObject& parent, std::string name) {
    GameObject& row = widgets::object(std::move(name), parent.transform());
    RectTransform::of(row).sizeDelta = {100, 40};
    row.addComponent<platform::Image>();
    return row;
  }
  // Finds by name in the whole scene and dereferences the result, so the row must exist and its
  // name must be used once.
  GameObject& row(const char* name) { return *engine::GameObject::find(name); }
  RectTransform& rowRect(const char* name) { return RectTransform::of(row(name)); }
  float listHeight() { return RectTransform::of(list).rectInCanvas().height; }
  // How far below the canvas top the second row R1 begins.
  float r1Top() { return c.canvasRect().yMax() - rowRect("R1").rectInCanvas().yMax(); }

  Canvas& c;
  GameObject& list;
  LayoutGroup* group = nullptr;
};

struct Change {
  const char* kind;
  std::function<void(WidgetLayout&)> apply;
  // The height of the list and the start of R1 after the change. Hiding R0 takes away its 40 and
  // one gap of 10, which gives 100, and R1 then begins at the padding of 5.
  float listHeight;
  float r1Top;
};
// GoogleTest calls this to show a failing parameter by name; without it the raw bytes of the
// struct would be printed.
void PrintTo(const Change& c, std::ostream* os) { *os << c.kind; }

class WidgetLayoutChange : public WidgetLayout, public testing::WithParamInterface<Change> {};

TEST_F(WidgetLayout, AnUnchangedCanvasIsNotLaidOutAgain) {
  frames(1);
  const auto passes = c.layoutPasses();
  EXPECT_GE(passes, 1u); // the new rows were placed
  EXPECT_NEAR(listHeight(), 150, 0.01f);
  frames(5);
  EXPECT_EQ(c.layoutPasses(), passes);
  // Nothing a list reads: colours, texts and scales are drawn from the widget as it stands.
  row("R0").getComponent<platform::Image>()->color = platform::colors::red;
  platform::Text& label = widgets::text(row("R1").transform(), "Label", "one", {0.5f, 0.5f}, {0, 0}, {80, 30});
  frames(1);
  // A new label may itself cause a pass, so the count is taken afresh before the changes that must
  // cause none.
  const auto afterLabel = c.layoutPasses();
  label.setText("two");
  row("R2").transform().setLocalScale({2, 2, 1});
  frames(3);
  EXPECT_EQ(c.layoutPasses(), afterLabel);
  // The row is 290 wide and not its own 100 because the list gives rows its width less the padding
  // on both sides, 300 - 2 * 5.
  EXPECT_NEAR(rowRect("R2").screenRect().width, 2 * 290, 0.01f); // the scale shows at once
}

TEST_P(WidgetLayoutChange, IsLaidOutInTheNextFrameOnce) {
  frames(1);
  const auto passes = c.layoutPasses();
  GetParam().apply(*this);
  frames(1);
  EXPECT_EQ(c.layoutPasses(), passes + 1) << GetParam().kind;
  EXPECT_NEAR(listHeight(), GetParam().listHeight, 0.01f) << GetParam().kind;
  EXPECT_NEAR(r1Top(), GetParam().r1Top, 0.01f) << GetParam().kind;
  // A pass moves rows itself. If it took its own writes for a new change, the count would go on
  // rising in these frames.
  frames(3);
  EXPECT_EQ(c.layoutPasses(), passes + 1) << GetParam().kind << ": settled lists stay as they are";
}

// Unchanged, R1 begins 5 + 40 + 10 below the top of a list 150 high.
INSTANTIATE_TEST_SUITE_P(
    EveryChangeKind, WidgetLayoutChange,
    testing::Values(Change{"row size", [](WidgetLayout& t) { t.rowRect("R0").sizeDelta.y = 60; }, 170, 75},
                    Change{"row anchor",
                           [](WidgetLayout& t) {
                             // Where a row stands is the list's to decide, so an anchor, position
                             // or pivot set by hand is replaced in the next pass and the expected
                             // numbers are those of the untouched list.
                             t.rowRect("R1").anchorMin = {0, 0};
                           },
                           150, 55},
                    Change{"row position",
                           [](WidgetLayout& t) {
                             t.rowRect("R1").anchoredPosition = {50, -300};
                           },
                           150, 55},
                    Change{"row pivot",
                           [](WidgetLayout& t) {
                             t.rowRect("R1").pivot = {0, 0};
                           },
                           150, 55},
                    Change{"row hidden", [](WidgetLayout& t) { t.row("R0").setActive(false); }, 100, 5},
                    Change{"row added", [](WidgetLayout& t) { WidgetLayout::addRow(t.list, "R3"); }, 200, 55},
                    Change{"row destroyed", [](WidgetLayout& t) { engine::destroyImmediate(&t.row("R0")); }, 100, 5},
                    Change{"row moved to another parent",
                           [](WidgetLayout& t) { t.row("R0").transform().setParent(&t.c.transform()); }, 100, 5},
                    Change{"list spacing", [](WidgetLayout& t) { t.group->spacing = 20; }, 170, 65},
                    Change{"list padding", [](WidgetLayout& t) { t.group->padding = 0; }, 140, 50},
                    Change{"list anchor",
                           [](WidgetLayout& t) {
                             RectTransform::of(t.list).anchorMin = RectTransform::of(t.list).anchorMax = {0.5f, 0.5f};
                           },
                           150, 360 + 55},
                    Change{"screen size", [](WidgetLayout&) { engine::Screen::setSize(1280, 1000); }, 150, 55}),
    [](const testing::TestParamInfo<Change>& info) {
      std::string n = info.param.kind;
      // GoogleTest allows just letters, digits and underscores here, so "row size" becomes
      // row_size. The cast keeps a negative char out of isalnum, where it would be undefined.
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(WidgetLayout, AChangeInOneCanvasLeavesTheOthersAlone) {
  Canvas& other = canvas(1);
  GameObject& otherList = widgets::object("OtherList", other.transform());
  otherList.addComponent<LayoutGroup>();
  addRow(otherList, "O0");
  frames(1);
  const auto mine = c.layoutPasses(), theirs = other.layoutPasses();
  rowRect("R0").sizeDelta.y = 50;
  frames(1);
  EXPECT_EQ(c.layoutPasses(), mine + 1);
  EXPECT_EQ(other.layoutPasses(), theirs);
}

TEST_F(WidgetLayout, NestedListsSettleInOneFrame) {
  GameObject& inner = widgets::object("Inner", row("R1").transform());
  // R1 becomes a list itself, so its height must come from Inner. The outer list needs that height
  // to place R2, so the inner one has to be settled first within the same frame.
  RectTransform::of(row("R1")).sizeDelta.y = 0;
  row("R1").addComponent<LayoutGroup>().padding = 0;
  RectTransform::of(inner).sizeDelta = {100, 30};
  frames(1);
  EXPECT_NEAR(rowRect("R1").rectInCanvas().height, 30, 0.01f);
  EXPECT_NEAR(listHeight(), 5 + 40 + 10 + 30 + 10 + 40 + 5, 0.01f);
  // The group keeps its default spacing of 8, so R1 grows to 30 + 8 + 40 = 78 and the outer list
  // to 188.
  addRow(row("R1"), "Inner2");
  frames(1);
  EXPECT_NEAR(rowRect("R1").rectInCanvas().height, 30 + 8 + 40, 0.01f);
  EXPECT_NEAR(listHeight(), 5 + 40 + 10 + 78 + 10 + 40 + 5, 0.01f);
}

TEST_F(WidgetLayout, APointerFindsARowAddedSinceTheLastFrameWhereItWillBeDrawn) {
  frames(1);
  // No frame runs between adding the row and the raycast, so the raycast has to bring the layout
  // up to date itself. R3 is expected from y 525 to 565, and the test aims at 545.
  GameObject& added = addRow(list, "R3");
  // Below R2: 5 + 3 * (40 + 10) from the top of the list.
  const Vec2 middleOfR3{640, 720 - 5 - 150 - 20};
  platform::Graphic* hit = platform::EventSystem::raycast(middleOfR3);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(&hit->gameObject(), &added);
}

TEST_F(WidgetLayout, HitTestingFindsEveryWidgetAtItsScreenRectangle) {
  engine::Screen::setSize(1920, 1080);               // 1.5 pixels per canvas unit
  GameObject& holder = GameObject::create("Holder"); // no RectTransform of its own
  holder.transform().setParent(&c.transform());
  platform::Image& inHolder = widgets::panel(holder.transform(), "InHolder", {0, 0}, {50, 50}, {60, 60}, {});
  platform::Image& scaled = widgets::panel(c.transform(), "Scaled", {1, 0}, {-300, 100}, {200, 200}, {});
  scaled.transform().setLocalScale({1.5f, 1.5f, 1});
  platform::Image& inScaled = widgets::panel(scaled.transform(), "InScaled", {0.5f, 0.5f}, {60, 60}, {40, 40}, {});
  GameObject& nested = widgets::object("Nested", c.transform());
  nested.addComponent<Canvas>();
  RectTransform::of(nested).place({1, 1}, {-100, -100}, {150, 150});
  platform::Image& inNested = widgets::panel(nested.transform(), "InNested", {0, 0}, {20, 20}, {30, 30}, {});
  frames(1);
  for (platform::Graphic* g : std::initializer_list<platform::Graphic*>{&inHolder, &scaled, &inScaled, &inNested,
                                                                        row("R2").getComponent<platform::Image>()}) {
    // Two opposite corners, each one pixel inside the rectangle, show up a wrong offset as well as
    // a wrong scale; a single point in the middle could still hit with the scale wrong.
    const platform::Rect r = g->rectTransform().screenRect();
    EXPECT_EQ(platform::EventSystem::raycast({r.x + 1, r.y + 1}), g) << g->gameObject().name();
    EXPECT_EQ(platform::EventSystem::raycast({r.xMax() - 1, r.yMax() - 1}), g) << g->gameObject().name();
  }
}

} // namespace
