// The garage with keys and a controller: every control takes the focus, the plate text is
// typed at a moving caret (or with the on-screen keys), shown on the plate at once and stored
// exactly as typed.

#include <gtest/gtest.h>
#include <set>

#include "garage_fixture.h"
#include "platform/ui.h"

namespace garage_test {
namespace {

using engine::KeyCode;

class GarageKeys : public GarageFixture {
protected:
  // The names of the widgets Tab visits, once round.
  std::set<std::string> tabRound() {
    std::set<std::string> seen;
    // The round ends at the first name that comes up a second time, so it relies on the widgets
    // having distinct names. The limit of 200 presses stops the loop if the focus doesn't come
    // round, and a press that leaves nothing focused is passed over.
    for (int i = 0; i < 200; ++i) {
      tap(KeyCode::Tab);
      platform::Selectable* s = platform::EventSystem::navigationFocus();
      if (!s) continue;
      if (!seen.insert(s->gameObject().name()).second) break;
    }
    return seen;
  }
};

TEST_F(GarageKeys, TabReachesEveryControlOfTheOpenPortion) {
  CustomizationsManager& m = openGarage(0, 5000);
  m.PaintBodyColour(2); // makes the buy button usable
  m.BuyCustomizations();
  // Colour 2 is bought by now, leaving 4500. The unowned colour 3 brings a new charge, so the buy
  // button is usable while the save button is hidden.
  m.PaintBodyColour(3);
  frames(1);
  std::set<std::string> seen = tabRound();
  for (const char* name : {"Leave", "Buy", "BodyPaint", "Rims", "WindowPaint", "RimsPaint", "CaliperPaint", "Spoiler",
                           "NumberPlate", "BodyColour0", "BodyColour19"})
    EXPECT_TRUE(seen.count(name)) << name;
  EXPECT_FALSE(seen.count("SaveAndLeave")) << "hidden while a choice is unpaid";
  // Colour 2 is owned, so the charge goes and the save button is back for the second round.
  m.PaintBodyColour(2);
  m.OpenPortion(6);
  frames(1);
  seen = tabRound();
  for (const char* name : {"PlateText", "Plate0", "Plate15", "KeyA", "KeyBackspace", "KeyLeft", "SaveAndLeave"})
    EXPECT_TRUE(seen.count(name)) << name;
}

TEST_F(GarageKeys, EnterOnAnItemChoosesIt) {
  CustomizationsManager& m = openGarage(0);
  m.OpenPortion(1);
  frames(1);
  // The focus is set directly and Return does the click. Rim 9 is not owned, hence the 500.
  platform::EventSystem::setNavigationFocus(&itemButton(Category::Rims, 9));
  tap(KeyCode::Return);
  EXPECT_EQ(m.currentRim, 9);
  EXPECT_EQ(m.price, 500);
}

TEST_F(GarageKeys, ThePlateTextIsTypedAtTheCaretAndStoredAsTyped) {
  CustomizationsManager& m = openGarage(3);
  m.OpenPortion(6);
  frames(1);
  platform::InputField& field = *m.numberPlateTextField;
  EXPECT_EQ(field.text(), "Ondrel Haulage Team");
  // Into the field with the keyboard: focus it, Enter starts editing.
  platform::EventSystem::setNavigationFocus(&field);
  tap(KeyCode::Return);
  ASSERT_TRUE(field.isFocused());
  // The default text has 19 characters, so the last six presses find an empty field and must do
  // nothing.
  for (int i = 0; i < 25; ++i) platform::EventSystem::backspace();
  platform::EventSystem::textEntered("BS 1");
  frames(1);
  // The caret goes from after the 1 to between S and the space, so X gives "BSX 1" with the caret
  // behind X. The control characters leave text and caret alone, one step right passes the space,
  // and backspace takes it out: "BSX1".
  tap(KeyCode::LeftArrow);
  tap(KeyCode::LeftArrow);
  platform::EventSystem::textEntered("X");
  platform::EventSystem::textEntered("\t\x7f\n");
  frames(1);
  EXPECT_EQ(field.text(), "BSX 1") << "typed at the caret; control characters are not taken";
  tap(KeyCode::RightArrow);
  platform::EventSystem::backspace();
  frames(1);
  EXPECT_EQ(field.text(), "BSX1");
  const std::string stored = store.getString(garage::plateTextKey(3));
  EXPECT_EQ(stored, "BSX1") << "stored without saving";
  EXPECT_EQ(shown().plateTextFront->text, "BSX1") << "on the plate at once";
  EXPECT_EQ(shown().plateTextBack->text, "BSX1");
  EXPECT_TRUE(m.saveAndLeaveButton->activeSelf()) << "the plate text is free";
  platform::EventSystem::submit();
  frames(1);
  EXPECT_FALSE(field.isFocused());
}

TEST_F(GarageKeys, PlateTextIsNeverInterpretedAndKeepsToItsLimit) {
  CustomizationsManager& m = openGarage(0);
  platform::InputField& field = *m.numberPlateTextField;
  // Characters that mean something to printf, format strings, SQL or markup must reach the store
  // and the plate unchanged.
  const std::string tricky = "%s{0}\\n'; --<b>";
  field.setText(tricky);
  frames(1);
  EXPECT_EQ(store.getString(garage::plateTextKey(0)), tricky);
  EXPECT_EQ(shown().plateTextFront->text, tricky);
  field.setText(std::string(40, 'W'));
  frames(1);
  EXPECT_EQ(static_cast<int>(store.getString(garage::plateTextKey(0)).size()), field.characterLimit);
  // If the limit were 0 and all the text cut, the comparison above would still hold.
  EXPECT_GT(field.characterLimit, 0);
  // Long texts are set smaller to stay on the plate.
  const float longSize = shown().plateTextFront->characterSize;
  field.setText("AB");
  frames(1);
  EXPECT_LT(longSize, shown().plateTextFront->characterSize);
}

TEST_F(GarageKeys, TheOnScreenKeysTypeWithAControllerToo) {
  CustomizationsManager& m = openGarage(1);
  m.OpenPortion(6);
  m.numberPlateTextField->setText("");
  frames(1);
  // A press takes one frame with the button down and one with it up, so that the next call counts
  // as a new press.
  auto press = [this](const char* key) {
    platform::EventSystem::setNavigationFocus(engine::GameObject::find(key)->getComponent<platform::Button>());
    platform::detail::inputMapper().padButton(platform::detail::PadButton::A, true);
    frames(1);
    platform::detail::inputMapper().padButton(platform::detail::PadButton::A, false);
    frames(1);
  };
  // The first five keys give "BUS 7". Left puts the caret before the 7, backspace removes the
  // space and 9 goes in there: "BUS97".
  for (const char* k : {"KeyB", "KeyU", "KeyS", "KeySpace", "Key7", "KeyLeft", "KeyBackspace", "Key9"}) press(k);
  EXPECT_EQ(m.numberPlateTextField->text(), "BUS97");
  EXPECT_EQ(store.getString(garage::plateTextKey(1)), "BUS97");
  EXPECT_EQ(shown().plateTextBack->text, "BUS97");
}

TEST_F(GarageKeys, TheBackKeyEndsTypingThenLeavesWithoutSaving) {
  CustomizationsManager& m = openGarage(2);
  m.OpenPortion(6);
  frames(1);
  m.numberPlateTextField->activate();
  // An unsaved choice made while the field is being edited: the stored rims colour must still be
  // the default 0 at the end, not 3.
  m.PaintRims(3);
  tap(KeyCode::Escape);
  EXPECT_FALSE(m.numberPlateTextField->isFocused());
  EXPECT_EQ(activeScene(), MTS::CUSTOMIZATION_INDEX) << "the first press only ends typing";
  tap(KeyCode::Escape);
  frames(1);
  EXPECT_EQ(activeScene(), MTS::MAINMENU_INDEX);
  EXPECT_EQ(store.getInt(garage::choiceKey(2, Category::RimsColour)), 0) << "left without saving";
}

} // namespace
} // namespace garage_test
