// The menu by keyboard and controller in the real scene: arrows and Tab move a focus over the
// visible buttons, Enter (or A) presses the focused one, Escape (or B) goes back.

#include <gtest/gtest.h>

#include "menu_fixture.h"

using namespace menu_test;
using engine::KeyCode;
using platform::EventSystem;

namespace {

class MenuKeyboardTest : public MenuSceneFixture {
protected:
  std::string focusedName() {
    platform::Selectable* s = EventSystem::navigationFocus();
    return s ? s->gameObject().name() : std::string("<none>");
  }
  void pad(platform::detail::PadButton b) {
    platform::detail::inputMapper().padButton(b, true);
    frames(1);
    platform::detail::inputMapper().padButton(b, false);
    frames(1);
  }
};

TEST_F(MenuKeyboardTest, ArrowsMoveTheFocusAndEnterOpensSettings) {
  MainMenuScript& m = openMenu();
  EXPECT_EQ(focusedName(), "<none>");
  tap(KeyCode::DownArrow); // the first arrow focuses the first button
  EXPECT_EQ(focusedName(), "Settings");
  tap(KeyCode::DownArrow);
  EXPECT_EQ(focusedName(), "FreeCash");
  tap(KeyCode::UpArrow);
  EXPECT_EQ(focusedName(), "Settings");
  tap(KeyCode::Return);
  EXPECT_EQ(m.state(), State::SettingsScreen);
  // The new screen's first button takes the focus; Enter flips the sound.
  frames(1);
  EXPECT_EQ(focusedName(), "Sound");
  tap(KeyCode::Return);
  EXPECT_EQ(store.getInt(PrefKeys::kSound), 0);
  EXPECT_TRUE(shown(m.soundOff));
  tap(KeyCode::Escape);
  EXPECT_EQ(m.state(), State::PlayScreen);
}

TEST_F(MenuKeyboardTest, TabWalksEveryVisibleButtonInReadingOrderAndWraps) {
  openMenu();
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    tap(KeyCode::Tab);
    seen.push_back(focusedName());
  }
  const std::vector<std::string> expected = {"Settings", "FreeCash", "Share", "MoreGames", "Play", "Settings"};
  EXPECT_EQ(seen, expected);
}

TEST_F(MenuKeyboardTest, TheControllerPlaysThroughToTheShowroomAndBack) {
  MainMenuScript& m = openMenu();
  m.playScreenOptions(4);
  m.selectLevel(0);
  m.levelScreenOption(0);
  ASSERT_EQ(m.state(), State::VehicleSelectionScreen);
  frames(1);
  pad(platform::detail::PadButton::DPadRight); // focuses the first button
  ASSERT_EQ(focusedName(), "Back");
  pad(platform::detail::PadButton::DPadDown);
  ASSERT_EQ(focusedName(), "Previous");
  pad(platform::detail::PadButton::DPadRight);
  ASSERT_EQ(focusedName(), "Next");
  pad(platform::detail::PadButton::A);
  EXPECT_EQ(database().counter, 1);
  EXPECT_EQ(m.vehicleNameText->text, database().allVehicles[1].NameOfVeh);
  pad(platform::detail::PadButton::DPadDown);
  EXPECT_EQ(focusedName(), "Buy");
  pad(platform::detail::PadButton::B);
  EXPECT_EQ(m.state(), State::LevelSelectionScreen);
}

TEST_F(MenuKeyboardTest, AClickTakesTheFocusRingAway) {
  openMenu();
  tap(KeyCode::Tab);
  ASSERT_NE(EventSystem::navigationFocus(), nullptr);
  EventSystem::click({5, 5}); // empty background
  frames(1);
  EXPECT_EQ(EventSystem::navigationFocus(), nullptr);
}

} // namespace
