// The settings screen: each switch stores its setting, shows one of its two indicators and
// takes effect (listener volume, music).

#include <gtest/gtest.h>

#include "menu_fixture.h"

using namespace menu_test;

namespace {

class MenuSettingsTest : public MenuSceneFixture {};

// Member pointers let one loop drive all three settings: a row holds no object, and toggle, on and
// off are applied to the menu that the test opens.
struct Switch {
  const char* key;
  void (MainMenuScript::*toggle)();
  engine::Ref<engine::GameObject> MainMenuScript::*on;
  engine::Ref<engine::GameObject> MainMenuScript::*off;
};

TEST_F(MenuSettingsTest, EachSwitchFlipsItsSettingAndShowsExactlyOneIndicator) {
  const Switch cases[] = {
      {"Sound", &MainMenuScript::switchSoundStatus, &MainMenuScript::soundOn, &MainMenuScript::soundOff},
      {"Music", &MainMenuScript::switchMusicStatus, &MainMenuScript::musicOn, &MainMenuScript::musicOff},
      {"Vibrations", &MainMenuScript::switchVibrationStatus, &MainMenuScript::vibOn, &MainMenuScript::vibOff},
  };
  MainMenuScript& m = openMenu();
  m.playScreenOptions(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The first press must store 0, because a newly opened menu starts with these settings on; the
    // second press brings the value back to 1, so both directions are covered.
    for (int expected : {0, 1}) {
      (m.*c.toggle)();
      // The fallback of -1 matches neither expected value, so a switch that stored nothing fails
      // here.
      EXPECT_EQ(store.getInt(c.key, -1), expected);
      EXPECT_EQ(shown(m.*c.on), expected == 1);
      EXPECT_EQ(shown(m.*c.off), expected == 0);
    }
  }
}

TEST_F(MenuSettingsTest, SoundSetsTheListenerVolumeAndMusicStartsAndStops) {
  MainMenuScript& m = openMenu();
  m.SetSound(false);
  EXPECT_EQ(platform::AudioListener::volume(), 0.0f);
  m.SetSound(true);
  EXPECT_EQ(platform::AudioListener::volume(), 1.0f);
  // Music has to be playing before it is switched off, or the stop check below would pass without
  // proving anything.
  ASSERT_TRUE(m.bgMusic->isPlaying());
  EXPECT_EQ(m.bgMusic->clip->name(), "MenuMusic");
  m.SetMusic(false);
  EXPECT_FALSE(m.bgMusic->isPlaying());
  m.SetMusic(true);
  EXPECT_TRUE(m.bgMusic->isPlaying());
}

TEST_F(MenuSettingsTest, AdPersonalisationIsStoredFromItsPanel) {
  MainMenuScript& m = openMenu();
  m.playScreenOptions(2);
  m.ShowAdsPersonalizationPanel();
  EXPECT_TRUE(shown(m.adsPersonalizationPanel));
  // Going 0, 1, 0 covers a first answer of off, then the change to on and the change back to off.
  for (int v : {0, 1, 0}) {
    SCOPED_TRACE(v);
    if (v)
      m.SetAdsPersonalizationON();
    else
      m.SetAdsPersonalizationOFF();
    EXPECT_EQ(store.getInt(PrefKeys::kPersonalizedAds, -1), v);
    EXPECT_EQ(shown(m.AdsPersOn), v == 1);
    EXPECT_EQ(shown(m.AdsPersOff), v == 0);
  }
}

} // namespace
