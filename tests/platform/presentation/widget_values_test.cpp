// Widget values and placement: anchors and scaling, sliders, toggles, lists, text entry.

#include <cmath>
#include <functional>

#include "presentation_fixture.h"

namespace {

using engine::Vec2;
using platform::Rect;
using presentation_test::NullPresentationTest;
namespace widgets = platform::widgets;

// Each test builds widgets on the fixture's canvas, changes them directly or through simulated
// pointer and keyboard events, and compares the outcome with numbers worked out by hand. Positions
// are in canvas units with the origin at the bottom left and y pointing up, on a 1280 by 720
// canvas unless a test resizes the screen. Where a result depends on input events, layout or
// drawing, the test calls frames(1) before it looks. Caret editing is table-driven: a case carries
// a function that edits the field, and one test body runs them all.
class WidgetValues : public NullPresentationTest {};

// The x and y are those of the lower left corner. The tolerance absorbs float rounding from
// anchors and scaling, and a wrong side does not stop the other three from being reported.
void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.width, w, 0.01f);
  EXPECT_NEAR(r.height, h, 0.01f);
}

TEST_F(WidgetValues, AnchorsPlaceRectanglesInTheParent) {
  platform::Canvas& c = canvas();
  auto& topRight = widgets::panel(c.transform(), "TopRight", {1, 1}, {-10, -20}, {100, 50}, platform::colors::white);
  // Anchor {1, 1} is the parent's top right corner, so the offset {-10, -20} puts the panel's own
  // top right corner at (1270, 700).
  expectRect(topRight.rectTransform().screenRect(), 1280 - 10 - 100, 720 - 20 - 50, 100, 50);
  auto& centred = widgets::panel(c.transform(), "Centre", {0.5f, 0.5f}, {0, 0}, {200, 100}, platform::colors::white);
  centred.rectTransform().pivot = {0.5f, 0.5f};
  // With the pivot in the middle, the panel's centre lies on the canvas centre (640, 360): 640 -
  // 100 = 540 and 360 - 50 = 310.
  expectRect(centred.rectTransform().screenRect(), 540, 310, 200, 100);
  auto& child = widgets::panel(centred.transform(), "Inset", {0, 0}, {0, 0}, {0, 0}, platform::colors::white);
  // The insets run left, bottom, right, top. Inside the 200 by 100 parent at (540, 310) that gives
  // x 540 + 10, y 310 + 20, width 200 - 10 - 30 and height 100 - 20 - 40.
  child.rectTransform().stretch(10, 20, 30, 40);
  expectRect(child.rectTransform().screenRect(), 550, 330, 160, 40);
  child.transform().setLocalScale({0.5f, 0.5f, 1}); // scales about its pivot (the centre)
  // The centre stays at (630, 350) while the size halves to 80 by 20, hence 630 - 40 and 350 - 10.
  expectRect(child.rectTransform().screenRect(), 590, 340, 80, 20);
}

TEST_F(WidgetValues, CanvasScalesWithTheScreen) {
  struct Case {
    int w, h;
    float match;
    float scale;
  };
  // A match of 0 follows the width and 1 the height. At 640x720 the ratios to 1280x720 differ, 0.5
  // and 1, so the last two cases tell the ends apart; in the first two both ratios agree and the
  // match has no effect.
  const Case cases[] = {
      {1280, 720, 0.5f, 1.0f}, {2560, 1440, 0.5f, 2.0f}, {640, 720, 0.0f, 0.5f}, {640, 720, 1.0f, 1.0f}};
  platform::Canvas& c = canvas();
  auto& full = widgets::panel(c.transform(), "Corner", {1, 1}, {0, 0}, {100, 100}, platform::colors::white);
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
    engine::Screen::setSize(k.w, k.h);
    c.matchWidthOrHeight = k.match;
    EXPECT_NEAR(c.scaleFactor(), k.scale, 1e-4f);
    const Rect r = full.rectTransform().screenRect();
    EXPECT_NEAR(r.xMax(), static_cast<float>(k.w), 0.01f); // anchored to the top-right corner at any size
    EXPECT_NEAR(r.width, 100 * k.scale, 0.01f);
  }
}

TEST_F(WidgetValues, SliderClampsAndFollowsTheDrag) {
  platform::Canvas& c = canvas();
  auto& s = widgets::slider(c.transform(), "Slider", {0, 0}, {100, 100}, {200, 20});
  s.minValue = 0;
  s.maxValue = 10;
  std::vector<float> seen;
  s.onValueChanged.addListener([&](float v) { seen.push_back(v); });
  s.setValue(25);
  EXPECT_FLOAT_EQ(s.value(), 10);
  s.setValue(-3);
  EXPECT_FLOAT_EQ(s.value(), 0);
  // NaN passes through an ordinary min/max comparison unpredictably, so it has its own check: the
  // value stays at 0 and listeners hear nothing.
  s.setValue(std::nanf(""));
  EXPECT_FLOAT_EQ(s.value(), 0);
  s.wholeNumbers = true;
  s.setValue(3.6f);
  EXPECT_FLOAT_EQ(s.value(), 4);
  // Five calls to setValue would be one too many to expect here: of the four made, the NaN one is
  // missing, and the others report the clamped or rounded value, not the one passed in.
  EXPECT_EQ(seen, (std::vector<float>{10, 0, 4}));
  // The slider covers x from 100 to 300, so (150 - 100) / 200 = 0.25 of the range 0 to 10.
  platform::EventSystem::pointerDown({150, 110}); // a quarter along
  frames(1);
  EXPECT_FLOAT_EQ(s.value(), 3); // 2.5 rounded to the whole number
  // The pointer ends far beyond the slider's right edge at 300. The drag still belongs to the
  // slider and the value stops at the maximum.
  platform::EventSystem::pointerMove({900, 110});
  platform::EventSystem::pointerUp({900, 110});
  frames(1);
  EXPECT_FLOAT_EQ(s.value(), 10);
  // The fill spans the value.
  EXPECT_FLOAT_EQ(s.fillRect->anchorMax.x, 1.0f);
}

TEST_F(WidgetValues, ToggleGroupKeepsOneOn) {
  platform::Canvas& c = canvas();
  auto& group = c.gameObject().addComponent<platform::ToggleGroup>();
  auto& a = widgets::toggle(c.transform(), "A", "A", {0, 0}, {0, 0});
  auto& b = widgets::toggle(c.transform(), "B", "B", {0, 0}, {0, 100});
  a.setGroup(&group);
  b.setGroup(&group);
  int bChanges = 0;
  b.onValueChanged.addListener([&](bool) { ++bChanges; });
  a.setIsOn(true);
  // Nobody switches A off explicitly; the group does so when B comes on.
  b.setIsOn(true);
  EXPECT_FALSE(a.isOn());
  EXPECT_TRUE(b.isOn());
  EXPECT_EQ(group.activeToggle(), &b);
  b.setIsOn(false); // the last one on cannot switch off
  EXPECT_TRUE(b.isOn());
  group.allowSwitchOff = true;
  b.setIsOn(false);
  EXPECT_FALSE(group.anyTogglesOn());
  // The two changes are B going on and B going off once allowSwitchOff is set. The refused
  // switch-off in between raises no event.
  EXPECT_EQ(bChanges, 2);
  EXPECT_FALSE(b.checkmark->enabled());
  // A click toggles.
  platform::EventSystem::click({20, 20});
  frames(1);
  EXPECT_TRUE(a.isOn());
}

TEST_F(WidgetValues, LayoutGrowsItsContentForInstantiatedRows) {
  platform::Canvas& c = canvas();
  engine::GameObject& list = widgets::object("List", c.transform());
  auto& rt = platform::RectTransform::of(list);
  rt.anchorMin = rt.anchorMax = {0.5f, 1};
  // With both anchor and pivot on the top edge, the list grows downwards and its top stays at 720.
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {300, 0};
  auto& layout = list.addComponent<platform::LayoutGroup>();
  layout.spacing = 10;
  layout.padding = 5;
  // The explicit reference return type matters: without it the lambda would deduce a plain
  // GameObject and try to return a copy.
  auto row = engine::makeTemplate("Row", []() -> engine::GameObject& {
    engine::GameObject& go = engine::GameObject::create("Row");
    platform::RectTransform::of(go).sizeDelta = {100, 40};
    go.addComponent<platform::Image>();
    return go;
  });
  for (int i = 0; i < 3; ++i) engine::instantiate(*row, &list.transform());
  frames(1);
  // Padding counts at both ends but spacing only between rows, so three rows have two gaps: 150 in
  // all.
  EXPECT_NEAR(rt.rectInCanvas().height, 5 + 3 * 40 + 2 * 10 + 5, 0.01f);
  const auto& kids = list.transform().children();
  ASSERT_EQ(kids.size(), 3u);
  const Rect second = platform::RectTransform::of(kids[1]->gameObject()).rectInCanvas();
  EXPECT_NEAR(second.yMax(), 720 - 5 - 40 - 10, 0.01f);
  // The layout overrides the template's width of 100: rows fill the list's 300 less the padding of
  // 5 on each side.
  EXPECT_NEAR(second.width, 290, 0.01f);
  kids[0]->gameObject().setActive(false); // hidden rows take no room
  frames(1);
  EXPECT_NEAR(rt.rectInCanvas().height, 5 + 2 * 40 + 10 + 5, 0.01f);
}

TEST_F(WidgetValues, InputFieldTakesKeyboardEntryWhileFocused) {
  platform::Canvas& c = canvas();
  auto& bg = widgets::panel(c.transform(), "Field", {0.5f, 0.5f}, {0, 0}, {300, 40}, platform::colors::white);
  auto& field = bg.gameObject().addComponent<platform::InputField>();
  field.characterLimit = 6;
  std::string ended;
  field.onEndEdit.addListener([&](std::string s) { ended = s; });
  platform::EventSystem::textEntered("ignored"); // not focused yet
  // The frame gives the field a chance to take the text, so the empty result below means it was
  // dropped and not merely still waiting.
  frames(1);
  EXPECT_EQ(field.text(), "");
  platform::EventSystem::click({640, 360});
  frames(1);
  EXPECT_TRUE(field.isFocused());
  platform::EventSystem::textEntered("Zoë");
  platform::EventSystem::backspace(); // removes the whole two-byte ë
  platform::EventSystem::textEntered("e-bus-99");
  // The three inputs above arrive in one frame and must be applied in order: "Zoë", then "Zo",
  // then "Zoe-bu" after the limit of 6 cuts the rest.
  frames(1);
  EXPECT_EQ(field.text(), "Zoe-bu"); // cut at the limit
  platform::EventSystem::submit();
  frames(1);
  EXPECT_EQ(ended, "Zoe-bu");
  EXPECT_FALSE(field.isFocused());
}

TEST_F(WidgetValues, GroupAlphaAndFillAmountAreClamped) {
  platform::Canvas& c = canvas();
  auto& panel = widgets::panel(c.transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {10, 10}, {1, 1, 1, 0.8f});
  auto& g = c.gameObject().addComponent<platform::CanvasGroup>();
  g.alpha = 0.5f;
  // The group on the canvas multiplies the panel's own alpha: 0.8 * 0.5 = 0.4. An alpha of 3
  // counts as 1 below, leaving 0.8 where an unclamped product would be 2.4.
  EXPECT_FLOAT_EQ(panel.effectiveColor().w, 0.4f);
  g.alpha = 3;
  EXPECT_FLOAT_EQ(panel.effectiveColor().w, 0.8f);
  panel.setFillAmount(1.7f);
  EXPECT_FLOAT_EQ(panel.fillAmount(), 1.0f);
  panel.setFillAmount(-1);
  EXPECT_FLOAT_EQ(panel.fillAmount(), 0.0f);
}

TEST_F(WidgetValues, PortraitSceneTurnsTheScreen) {
  engine::Screen::setOrientation(engine::ScreenOrientation::Portrait);
  frames(1);
  EXPECT_LT(engine::Screen::width(), engine::Screen::height());
  engine::Screen::setOrientation(engine::ScreenOrientation::LandscapeLeft);
  frames(1);
  EXPECT_GT(engine::Screen::width(), engine::Screen::height());
}

} // namespace

namespace {

// Editing a field at its caret: each case starts from a text, runs some edits and ends with a
// text and a caret (both counted in characters).
struct CaretCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* name;
  std::string start;
  // Zero means no limit: the first case grows "BUS" to six characters with it.
  int limit;
  std::function<void(platform::InputField&)> edit;
  std::string text;
  int caret;
};

class InputFieldCaret : public NullPresentationTest, public ::testing::WithParamInterface<CaretCase> {};

TEST_P(InputFieldCaret, EditsHappenAtTheCaret) {
  const CaretCase& k = GetParam();
  auto& bg = widgets::panel(canvas().transform(), "Field", {0.5f, 0.5f}, {0, 0}, {300, 40}, platform::colors::white);
  auto& field = bg.gameObject().addComponent<platform::InputField>();
  field.characterLimit = k.limit;
  // Setting the text leaves the caret at its end, which is where the edits start. The listener is
  // added afterwards so that this setup does not count as a change.
  field.setText(k.start);
  int changes = 0;
  field.onValueChanged.addListener([&changes](std::string) { ++changes; });
  k.edit(field);
  EXPECT_EQ(field.text(), k.text);
  EXPECT_EQ(field.caretPosition(), k.caret);
  // Only whether a change was reported is compared, not how often, because a case may make several
  // edits.
  EXPECT_EQ(changes > 0, k.text != k.start) << "told of a change exactly when there was one";
}

INSTANTIATE_TEST_SUITE_P(
    Edits, InputFieldCaret,
    ::testing::Values(CaretCase{"TypesAtTheEnd", "BUS", 0, [](auto& f) { f.typeText(" 42"); }, "BUS 42", 6},
                      CaretCase{"TypesInTheMiddle", "BS", 0,
                                [](auto& f) {
                                  // The caret goes from 2 to 1, between B and S; typing U there
                                  // moves it on to 2.
                                  f.moveCaret(-1);
                                  f.typeText("U");
                                },
                                "BUS", 2},
                      CaretCase{"BackspaceTakesTheCharacterBeforeTheCaret", "BUXS", 0,
                                [](auto& f) {
                                  // The caret goes from 4 to 3, between X and S, so the backspace
                                  // removes X and leaves the caret at 2.
                                  f.moveCaret(-1);
                                  f.backspace();
                                },
                                "BUS", 2},
                      CaretCase{"BackspaceAtTheStartDoesNothing", "BUS", 0,
                                [](auto& f) {
                                  f.setCaretPosition(0);
                                  f.backspace();
                                },
                                "BUS", 0},
                      CaretCase{"TheCaretStaysInsideTheText", "BUS", 0, [](auto& f) { f.moveCaret(-9); }, "BUS", 0},
                      CaretCase{"TheCaretStaysInsideTheTextPastTheEnd", "BUS", 0, [](auto& f) { f.moveCaret(7); },
                                "BUS", 3},
                      CaretCase{"TheLimitCountsCharacters", "Zo", 4, [](auto& f) { f.typeText("ëëë"); }, "Zoëë", 4},
                      CaretCase{"TheLimitHoldsInTheMiddle", "ABCD", 4,
                                [](auto& f) {
                                  f.setCaretPosition(1);
                                  // The text is already full, so the X is refused. It must not
                                  // push the D out, and the caret stays at 1.
                                  f.typeText("X");
                                },
                                "ABCD", 1},
                      CaretCase{"ControlCharactersAreNotTaken", "A", 0,
                                [](auto& f) {
                                  // The literal is split because B is a hex digit and would
                                  // otherwise be read as part of the \x85 escape.
                                  f.typeText("\t\n\x7f\xc2\x85"
                                             "B\x1b");
                                },
                                "AB", 2},
                      CaretCase{"MultiByteCharactersMoveAsOne", "Zoë!", 0,
                                [](auto& f) {
                                  f.moveCaret(-1);
                                  f.backspace();
                                },
                                "Zo!", 2},
                      CaretCase{"SettingTheSameTextKeepsTheCaret", "BUS", 0,
                                [](auto& f) {
                                  f.setCaretPosition(1);
                                  // An unchanged text neither moves the caret nor notifies
                                  // listeners.
                                  f.setText("BUS");
                                },
                                "BUS", 1},
                      CaretCase{"SettingANewTextPutsTheCaretAtItsEnd", "BUS", 0,
                                [](auto& f) {
                                  f.setCaretPosition(1);
                                  f.setText("COACH");
                                },
                                "COACH", 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetValues, TheCaretIsDrawnWhereItStands) {
  auto& bg = widgets::panel(canvas().transform(), "Field", {0.5f, 0.5f}, {0, 0}, {300, 40}, platform::colors::white);
  auto& label = widgets::text(bg.transform(), "Text", "", {0.5f, 0.5f}, {0, 0}, {300, 40});
  auto& field = bg.gameObject().addComponent<platform::InputField>();
  field.textComponent = label;
  field.alwaysShowCaret = true; // shown although not being edited
  field.setText("BUS");
  field.setCaretPosition(1);
  // The label gets its text during the frame, with the caret as a bar after the first character.
  frames(1);
  EXPECT_EQ(label.text, "B|US");
}

} // namespace
