// What the widget pass hands the renderer: nothing under a hidden panel, a panel folded flat
// (scale 0, as a collapsing chat log or speech bubble ends) or a panel sized to nothing.

#include <functional>
#include <ostream>
#include <string>

#include "platform/presentation/ui_tree.h"
#include "presentation_fixture.h"

namespace {

using engine::GameObject;
using platform::RectTransform;
using presentation_test::NullPresentationTest;
namespace widgets = platform::widgets;

// Each case alters one panel that holds a list, a row and the row's text, runs a frame, and then
// searches the collected draw list for the row and the text. A case carries the change to apply
// and whether the contents should still be drawn afterwards. The open and half-open cases guard
// against a pass that simply drops everything. A separate test covers a list that has no graphic
// and no height, whose rows must remain visible.
struct Fold {
  const char* kind;
  std::function<void(GameObject& panel)> apply;
  bool rowsDrawn;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as Fold. It makes failures show the case's name.
void PrintTo(const Fold& f, std::ostream* os) { *os << f.kind; }

class WidgetVisibility : public NullPresentationTest, public testing::WithParamInterface<Fold> {};

// Whether the draw list holds a graphic of this object.
bool drawn(const GameObject& go) {
  // Objects are matched by address, so another object with the same name does not count. The list
  // is collected anew on each call and reflects the state at that moment.
  for (const platform::detail::UiItem& item : platform::detail::collectUi())
    if (&item.graphic->gameObject() == &go) return true;
  return false;
}

TEST_P(WidgetVisibility, RowsOfAFoldedOrEmptyPanelAreNotDrawn) {
  platform::Canvas& c = canvas();
  platform::Image& panel = widgets::panel(c.transform(), "Chat", {0, 0.5f}, {16, 0}, {380, 300}, {0, 0, 0, 0.7f});
  GameObject& list = widgets::object("Messages", panel.transform());
  RectTransform::of(list).stretch();
  platform::Image& row = widgets::panel(list.transform(), "Row", {0, 1}, {0, 0}, {364, 40}, {0.2f, 0.3f, 0.45f, 1});
  platform::Text& said =
      widgets::text(row.transform(), "Text", "Wow! The seats are comfortable.", {0, 0.5f}, {42, 0}, {318, 38}, 16);
  // The change is made before the frame runs, so layout and drawing both see the altered panel.
  // The row sits two levels below it, which means the effect has to pass through the list.
  GetParam().apply(panel.gameObject());
  frames(1);
  EXPECT_EQ(drawn(row.gameObject()), GetParam().rowsDrawn);
  // The text is checked apart from the row's picture because each is a graphic with its own entry
  // in the draw list.
  EXPECT_EQ(drawn(said.gameObject()), GetParam().rowsDrawn);
}

INSTANTIATE_TEST_SUITE_P(Panels, WidgetVisibility,
                         testing::Values(Fold{"Open", [](GameObject&) {}, true},
                                         Fold{"FoldedSideways",
                                              [](GameObject& p) {
                                                // One zero axis is enough to leave no area, even
                                                // though the other keeps its full scale; the next
                                                // case does the same for the height.
                                                p.transform().setLocalScale({0, 1, 1});
                                              },
                                              false},
                                         Fold{"FoldedUpwards",
                                              [](GameObject& p) {
                                                p.transform().setLocalScale({1, 0, 1});
                                              },
                                              false},
                                         Fold{"HalfOpen",
                                              [](GameObject& p) {
                                                p.transform().setLocalScale({0.5f, 1, 1});
                                              },
                                              true},
                                         Fold{"SizedToNothing",
                                              [](GameObject& p) {
                                                // Only the width becomes zero. The row keeps its own
                                                // size of 364 by 40, so it can vanish only on
                                                // account of the panel around it.
                                                RectTransform::of(p).sizeDelta = {0, 300};
                                              },
                                              false},
                                         Fold{"Hidden", [](GameObject& p) { p.setActive(false); }, false},
                                         Fold{"ContentFolded",
                                              [](GameObject& p) {
                                                // Child 0 is the "Messages" list. The panel itself
                                                // stays at full scale, so this shows that a fold
                                                // further down the tree also hides what is below it.
                                                p.transform().child(0)->setLocalScale({0, 1, 1});
                                              },
                                              false}),
                         [](const testing::TestParamInfo<Fold>& i) { return std::string(i.param.kind); });

// A container without a picture of its own (a list) shows its rows even with no height: rows
// hang from a list's top edge.
TEST_F(WidgetVisibility, ARowHangingFromAListWithoutHeightIsDrawn) {
  // This is a plain TEST_F on a parameterised fixture, so there is no parameter here and GetParam
  // must not be called.
  platform::Canvas& c = canvas();
  GameObject& list = widgets::object("List", c.transform());
  RectTransform& rt = RectTransform::of(list);
  rt.anchorMin = rt.anchorMax = {0.5f, 1};
  rt.sizeDelta = {300, 0};
  // The row lies wholly below the list's top edge, outside a rectangle of zero height. Treating
  // the list like the panel sized to nothing would lose it.
  platform::Image& row = widgets::panel(list.transform(), "Row", {0.5f, 1}, {0, -20}, {100, 40}, {1, 1, 1, 1});
  frames(1);
  EXPECT_TRUE(drawn(row.gameObject()));
}

} // namespace
