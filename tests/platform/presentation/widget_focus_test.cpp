// Keyboard and controller focus over the widgets: which widgets take it, moves by direction
// and in tab order, activation, the keys and pad inputs that drive it, and the drawn ring.

#include <gtest/gtest.h>

#include "platform/presentation/input_mapper.h"
#include "presentation_fixture.h"

using namespace platform;
using engine::KeyCode;
using engine::Vec2;
using platform::detail::inputMapper;
using platform::detail::PadAxis;
using platform::detail::PadButton;

namespace {

// A 3 x 2 grid of focusable buttons (canvas units are pixels at 1280 x 720):
//   A(400,500) B(640,500) C(880,500)
//   D(400,300) E(640,300) F(880,300)
class WidgetFocus : public presentation_test::NullPresentationTest {
protected:
  WidgetFocus() {
    Canvas& c = canvas();
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 6; ++i) {
      // i % 3 picks the column and i < 3 the row, as offsets from the centre (640, 360) with y
      // upwards: i = 5 gives (240, -60), which is F at (880, 300).
      const Vec2 at{-240.0f + 240.0f * static_cast<float>(i % 3), i < 3 ? 140.0f : -60.0f};
      Button& b = widgets::button(c.transform(), names[i], names[i], {0.5f, 0.5f}, at, {160, 60}, colors::white);
      b.focusable = true;
      b.onClick.addListener([this, n = std::string(names[i])] { clicks.push_back(n); });
      buttons.push_back(&b);
    }
    frames(1);
  }
  // The mapper is not a member of the fixture, so a key or stick still held at the end of a test
  // would otherwise reach the next one.
  ~WidgetFocus() override { inputMapper().reset(); }
  std::string focused() {
    Selectable* s = EventSystem::navigationFocus();
    return s ? s->gameObject().name() : "<none>";
  }
  // Press and release each get a frame of their own, so a second call with the same key counts as
  // a new press.
  void key(KeyCode k) {
    inputMapper().key(k, true);
    frames(1);
    inputMapper().key(k, false);
    frames(1);
  }
  void pad(PadButton b) {
    inputMapper().padButton(b, true);
    frames(1);
    inputMapper().padButton(b, false);
    frames(1);
  }
  std::vector<Button*> buttons;
  std::vector<std::string> clicks;
};

struct Move {
  const char* from;
  Vec2 dir;
  const char* to;
};

TEST_F(WidgetFocus, ADirectionMovesToTheNearestWidgetThatWay) {
  const Move cases[] = {
      {"A", {1, 0}, "B"},  {"B", {1, 0}, "C"},  {"C", {1, 0}, "C"}, // nothing further right
      {"A", {0, -1}, "D"}, {"E", {0, 1}, "B"},  {"F", {-1, 0}, "E"},
      {"D", {0, 1}, "A"},  {"A", {-1, 0}, "A"}, {"B", {0, -1}, "E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    for (Button* b : buttons)
      if (b->gameObject().name() == c.from) EventSystem::setNavigationFocus(b);
    // The direction goes to the EventSystem without the key mapping, y upwards: from A at (400,
    // 500), {0, -1} leads to D at (400, 300).
    EventSystem::moveFocus(c.dir);
    EXPECT_EQ(focused(), c.to);
  }
}

// With B, C and E each ruled out for a different reason, A, D and F are left, and the fourth step
// wraps round to A.
TEST_F(WidgetFocus, OnlyVisibleInteractableFocusableWidgetsTakeTheFocus) {
  buttons[1]->focusable = false;             // B
  buttons[2]->gameObject().setActive(false); // C
  buttons[4]->interactable = false;          // E
  frames(1);
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    EventSystem::focusNext();
    order.push_back(focused());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"A", "D", "F", "A"}));
  EventSystem::setNavigationFocus(buttons[1]);
  EXPECT_EQ(focused(), "A"); // refused: B is not focusable
}

TEST_F(WidgetFocus, TabAndShiftTabWalkInReadingOrder) {
  std::vector<std::string> order;
  for (int i = 0; i < 7; ++i) {
    key(KeyCode::Tab);
    order.push_back(focused());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "A"}));
  // Shift stays down around the whole Tab press, since key releases just the key it was given.
  // From A the step back wraps to F.
  inputMapper().key(KeyCode::LeftShift, true);
  key(KeyCode::Tab);
  EXPECT_EQ(focused(), "F");
  inputMapper().key(KeyCode::LeftShift, false);
}

TEST_F(WidgetFocus, EnterFocusesFirstThenPressesTheFocusedButton) {
  // With nothing focused yet, Return spends itself on placing the focus. The arrows then go from A
  // by B to E, which the second Return clicks.
  key(KeyCode::Return);
  EXPECT_EQ(focused(), "A");
  EXPECT_TRUE(clicks.empty());
  key(KeyCode::RightArrow);
  key(KeyCode::DownArrow);
  key(KeyCode::Return);
  EXPECT_EQ(clicks, (std::vector<std::string>{"E"}));
}

TEST_F(WidgetFocus, TheControllersDPadStickAndAButtonDriveTheFocus) {
  pad(PadButton::DPadDown); // first press: the first widget
  EXPECT_EQ(focused(), "A");
  pad(PadButton::DPadRight);
  EXPECT_EQ(focused(), "B");
  // A stick push is one step until it comes back to the middle.
  inputMapper().padAxis(PadAxis::LeftX, 0.9f);
  frames(3);
  EXPECT_EQ(focused(), "C");
  // Centring the stick ends this push before the other axis is tried; from C the step down then
  // leads to F.
  inputMapper().padAxis(PadAxis::LeftX, 0.0f);
  frames(1);
  inputMapper().padAxis(PadAxis::LeftY, 0.9f); // the stick's down
  frames(2);
  inputMapper().padAxis(PadAxis::LeftY, 0.0f);
  frames(1);
  EXPECT_EQ(focused(), "F");
  pad(PadButton::A);
  EXPECT_EQ(clicks, (std::vector<std::string>{"F"}));
}

TEST_F(WidgetFocus, AToggleFlipsOnEnter) {
  Toggle& t = widgets::toggle(canvas(1).transform(), "Check", "Check", {0.5f, 0.5f}, {0, -250});
  t.focusable = true;
  frames(1);
  EventSystem::setNavigationFocus(&t);
  const bool before = t.isOn();
  key(KeyCode::Return);
  EXPECT_NE(t.isOn(), before);
}

TEST_F(WidgetFocus, WhenTheFocusedWidgetGoesTheFirstVisibleOneTakesIt) {
  EventSystem::setNavigationFocus(buttons[4]);
  buttons[4]->gameObject().setActive(false);
  frames(1);
  EXPECT_EQ(focused(), "A");
  // Without a keyboard focus before, nothing is focused on its own.
  EventSystem::click({2, 2});
  frames(1);
  // The click at (2, 2) hit no button and ended the keyboard focus, so hiding A passes nothing on;
  // with the focus still on A, B would have taken it.
  buttons[0]->gameObject().setActive(false);
  frames(1);
  EXPECT_EQ(focused(), "<none>");
}

TEST_F(WidgetFocus, WidgetsNotMarkedFocusableAreNeverReached) {
  for (Button* b : buttons) b->focusable = false;
  key(KeyCode::Tab);
  key(KeyCode::DownArrow);
  key(KeyCode::Return);
  EXPECT_EQ(focused(), "<none>");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(WidgetFocus, ANavigableCanvasLetsEveryWidgetTakeTheFocusAlsoOnesAddedLater) {
  Canvas& menu = canvas(2);
  menu.navigable = true;
  Button& later =
      widgets::button(menu.transform(), "Later", "Later", {0.5f, 0.5f}, {0, -250}, {160, 60}, colors::white);
  ASSERT_FALSE(later.focusable);
  frames(1);
  EventSystem::setNavigationFocus(&later);
  EXPECT_EQ(focused(), "Later");
  // No frame runs before the check, so the focus must be tested against the canvas flag when it is
  // read. The button's own flag was false throughout.
  menu.navigable = false;
  EXPECT_EQ(focused(), "<none>");
}

class FocusRingPixels : public presentation_test::GlTest {};

TEST_F(FocusRingPixels, TheFocusedWidgetIsRingedAndOthersAreNot) {
  camera({0, 0, 0, 1});
  Canvas& c = Canvas::create("Canvas");
  // One canvas unit is one pixel here, so the probe point can be worked out from the button's
  // size: half of 30 plus 5 above the centre.
  c.referenceResolution = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
  Button& b = widgets::button(c.transform(), "B", "", {0.5f, 0.5f}, {0, 0}, {60, 30}, {0.2f, 0.2f, 0.9f, 1});
  b.focusable = true;
  frames(1);
  const int edgeX = kWidth / 2, justAbove = kHeight / 2 + 15 + 5; // 5 px outside the top edge
  // Read at the same point with the button already drawn but not focused, so the ring is the one
  // difference between the two readings.
  const Color before = pres().pixel(edgeX, justAbove);

  EventSystem::setNavigationFocus(&b);
  frames(1);
  const Color ring = pres().pixel(edgeX, justAbove);
  EXPECT_LT(before.x, 0.8f); // the sky behind, not the ring's yellow
  EXPECT_GT(before.z, before.x);
  EXPECT_GT(ring.x, 0.8f);
  EXPECT_GT(ring.y, 0.6f);
  EXPECT_LT(ring.z, 0.5f);
}

} // namespace

TEST_F(WidgetFocus, EnterStartsEditingAFieldWhoseArrowsThenMoveTheCaret) {
  platform::Canvas& c = *platform::Canvas::of(buttons[0]->gameObject());
  auto& bg = widgets::panel(c.transform(), "Field", {0.5f, 0.5f}, {0, -250}, {300, 40}, colors::white);
  auto& field = bg.gameObject().addComponent<platform::InputField>();
  field.focusable = true;
  field.setText("BUS");
  frames(1);
  EventSystem::setNavigationFocus(&field);
  key(KeyCode::Return);
  ASSERT_TRUE(field.isFocused());
  // Two steps left end at 1, so the caret of the three-letter text began behind the last letter.
  // While editing, Down jumps to the end at 3 and Up to the start at 0.
  key(KeyCode::LeftArrow);
  key(KeyCode::LeftArrow);
  EXPECT_EQ(field.caretPosition(), 1);
  EXPECT_EQ(focused(), "Field") << "the arrows stay with the field while it is edited";
  key(KeyCode::DownArrow);
  EXPECT_EQ(field.caretPosition(), 3);
  key(KeyCode::UpArrow);
  EXPECT_EQ(field.caretPosition(), 0);
  // Submitting ends the editing, and Up then leads out of the field to the buttons above it.
  EventSystem::submit();
  frames(1);
  EXPECT_FALSE(field.isFocused());
  key(KeyCode::UpArrow);
  EXPECT_NE(focused(), "Field") << "after editing the arrows move the focus again";
}
