// Pointer routing: the top-most widget under the pointer gets it; groups, inactive objects
// and disabled canvases decide who sees it.

#include "presentation_fixture.h"

namespace {

using engine::Vec2;
using platform::Button;
using platform::CanvasGroup;
using presentation_test::NullPresentationTest;
namespace widgets = platform::widgets;

class WidgetEvents : public NullPresentationTest {
protected:
  // A button of 200 x 100 in the middle of the screen that counts its clicks.
  Button& counted(engine::Transform& parent, const char* name, int& clicks) {
    // Centred at (640, 360), the button covers x 540 to 740 and y 310 to 410; the tests pick their
    // points from these bounds.
    Button& b = widgets::button(parent, name, name, {0.5f, 0.5f}, {0, 0}, {200, 100}, platform::colors::white);
    // The listener holds a reference to the caller's counter, so the counter must outlive the last
    // click on this button.
    b.onClick.addListener([&clicks] { ++clicks; });
    return b;
  }
  void click(Vec2 p = {640, 360}) {
    platform::EventSystem::click(p);
    frames(1);
  }
};

TEST_F(WidgetEvents, ClickOnOverlappedButtonsReachesOnlyTheTopOne) {
  platform::Canvas& c = canvas();
  int below = 0, above = 0;
  counted(c.transform(), "Below", below);
  counted(c.transform(), "Above", above); // a later sibling draws on top
  click();
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
}

TEST_F(WidgetEvents, HigherSortingOrderCanvasIsOnTop) {
  int front = 0, back = 0;
  platform::Canvas& top = canvas(5);
  platform::Canvas& bottom = canvas(0); // created later, but sorted below
  counted(top.transform(), "Front", front);
  counted(bottom.transform(), "Back", back);
  click();
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
}

TEST_F(WidgetEvents, ClickOutsideEveryButtonReachesNone) {
  platform::Canvas& c = canvas();
  int clicks = 0;
  counted(c.transform(), "Only", clicks);
  click({100, 100});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(platform::EventSystem::raycast({100, 100}), nullptr);
}

TEST_F(WidgetEvents, CanvasGroupsDecideWhatTheOverlayBlocks) {
  struct Case {
    const char* name;
    // The three flags are those of the overlay's group; the last two numbers are the clicks
    // expected on the button below and on the one in the overlay. In the third case the overlay
    // button takes the hit but ignores it, and the hit does not fall through, so both stay 0.
    bool groupEnabled, blocks, interactable;
    int expectBelow, expectOverlay;
  };
  const Case cases[] = {
      // An overlay group that blocks nothing swallows nothing: the button below is clicked.
      {"group blocks no raycasts", true, false, true, 1, 0},
      // A disabled group has no effect: the overlay button is on top and takes the click.
      {"group disabled", false, false, false, 0, 1},
      // A non-interactable group still blocks, but its button does not react.
      {"group not interactable", true, true, false, 0, 0},
      {"group interactable and blocking", true, true, true, 0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    platform::Canvas& c = canvas();
    int below = 0, overlay = 0;
    counted(c.transform(), "Below", below);
    engine::GameObject& panel = widgets::object("Overlay", c.transform());
    // Stretched over its parent, the panel puts the overlay button at the same centre as the
    // button below, so one click tests both.
    platform::RectTransform::of(panel).stretch();
    auto& g = panel.addComponent<CanvasGroup>();
    g.blocksRaycasts = k.blocks;
    g.interactable = k.interactable;
    // The component's own switch is apart from the two flags: the second case turns off both flags
    // as well, and they must have no effect while the group is disabled.
    g.setEnabled(k.groupEnabled);
    counted(panel.transform(), "OverlayButton", overlay);
    click();
    EXPECT_EQ(below, k.expectBelow);
    EXPECT_EQ(overlay, k.expectOverlay);
    // The canvas goes at once, before the counters its listeners refer to leave scope, and so that
    // its buttons do not cover those of the next case.
    engine::Engine::current().destroyNow(&c.gameObject());
  }
}

TEST_F(WidgetEvents, InactiveObjectsDisabledCanvasesAndNonInteractableButtonsGetNothing) {
  platform::Canvas& c = canvas();
  int clicks = 0;
  Button& b = counted(c.transform(), "Target", clicks);
  b.gameObject().setActive(false);
  click();
  EXPECT_EQ(clicks, 0);
  b.gameObject().setActive(true);
  c.setEnabled(false);
  click();
  EXPECT_EQ(clicks, 0);
  c.setEnabled(true);
  b.interactable = false;
  click();
  EXPECT_EQ(clicks, 0);
  b.click(); // a programmatic click respects the flag too
  EXPECT_EQ(clicks, 0);
  // The last click must count: it shows that the zeros came from the switches and not from a
  // button that could not be hit.
  b.interactable = true;
  click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetEvents, PressAndReleaseAreReportedAndAClickNeedsTheReleaseInside) {
  platform::Canvas& c = canvas();
  int clicks = 0, downs = 0, ups = 0;
  Button& b = counted(c.transform(), "Target", clicks);
  b.onPointerDown.addListener([&] { ++downs; });
  b.onPointerUp.addListener([&] { ++ups; });
  platform::EventSystem::pointerDown({640, 360});
  frames(1);
  EXPECT_TRUE(b.pressed());
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(platform::EventSystem::isPointerOverWidget());
  // The point (10, 10) is outside the button, yet the button that took the press still gets the
  // pointer-up and drops its pressed state. Without that it would stay pressed after a drag off
  // its edge.
  platform::EventSystem::pointerUp({10, 10}); // dragged off before release
  frames(1);
  EXPECT_FALSE(b.pressed());
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetEvents, ListenersCanBeRemoved) {
  platform::Canvas& c = canvas();
  int clicks = 0, other = 0;
  Button& b = counted(c.transform(), "Target", clicks);
  // The id names this one listener: after its removal the second click still reaches the counter
  // from counted, so the totals are 2 and 1.
  const auto id = b.onClick.addListener([&] { ++other; });
  click();
  b.onClick.removeListener(id);
  click();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(other, 1);
}

TEST_F(WidgetEvents, TouchesAreSeparatePointers) {
  platform::Canvas& c = canvas();
  auto& left = widgets::panel(c.transform(), "Left", {0, 0.5f}, {0, 0}, {300, 300}, platform::colors::white);
  auto& right = widgets::panel(c.transform(), "Right", {1, 0.5f}, {0, 0}, {300, 300}, platform::colors::white);
  auto& a = left.gameObject().addComponent<platform::ActionControl>();
  a.action = engine::actions::kBrake;
  a.isAxis = true;
  auto& b = right.gameObject().addComponent<platform::ActionControl>();
  b.action = engine::actions::kThrottle;
  b.isAxis = true;
  platform::EventSystem::pointerDown({100, 360}, 1);
  platform::EventSystem::pointerDown({1200, 360}, 2);
  frames(2);
  EXPECT_TRUE(a.held());
  EXPECT_TRUE(b.held());
  // The release carries the id of its press, so it ends the brake and leaves pointer 2 on the
  // throttle, whose axis stays at 1.
  platform::EventSystem::pointerUp({100, 360}, 1);
  frames(2);
  EXPECT_FALSE(a.held());
  EXPECT_TRUE(b.held());
  EXPECT_FLOAT_EQ(engine::Input::getAxis(engine::actions::kThrottle), 1.0f);
  EXPECT_FLOAT_EQ(engine::Input::getAxis(engine::actions::kBrake), 0.0f);
}

TEST_F(WidgetEvents, ScrollWheelAndDragMoveAScrollView) {
  platform::Canvas& c = canvas();
  auto& view = widgets::panel(c.transform(), "View", {0.5f, 0.5f}, {0, 0}, {300, 200}, platform::colors::white);
  auto& scroll = view.gameObject().addComponent<platform::ScrollRect>();
  engine::GameObject& content = widgets::object("Content", view.transform());
  auto& crt = platform::RectTransform::of(content);
  crt.anchorMin = {0, 1};
  crt.anchorMax = {1, 1};
  content.addComponent<platform::LayoutGroup>();
  scroll.content = &crt;
  // Ten rows of 50 make at least 500 units of content in a view of 200, so there is something to
  // scroll.
  for (int i = 0; i < 10; ++i)
    widgets::panel(content.transform(), "Row", {0.5f, 1}, {0, 0}, {100, 50}, platform::colors::white);
  // The rows must be laid out before the position is read; 1 is the top of the list and 0 its
  // bottom.
  frames(1);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
  platform::EventSystem::scrollWheel({640, 360}, -3); // wheel down scrolls towards the bottom
  frames(1);
  EXPECT_LT(scroll.verticalNormalizedPosition(), 1.0f);
  platform::EventSystem::pointerDown({640, 360});
  platform::EventSystem::pointerMove({640, 2000});
  platform::EventSystem::pointerUp({640, 2000});
  frames(1);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.0f); // dragged up past the end: clamped
}

} // namespace
