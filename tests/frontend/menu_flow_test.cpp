// The menu's screens as a state machine (buttons and the back key), the rewarded video, share,
// and the buttons to scenes the game does not have.

#include <gtest/gtest.h>

#include "frontend/sprite_changer.h"
#include "menu_fixture.h"
#include "platform/clipboard.h"
#include "platform/ui.h"
#include "services/ppm_ad_caller.h"

using namespace menu_test;

namespace {

// Adds two helpers to the menu scene: screenOf maps a state to its canvas, and expectOnly compares
// what is visible with the state the menu reports.
class MenuFlowTest : public MenuSceneFixture {
protected:
  // The screen each state shows.
  engine::Ref<engine::GameObject> screenOf(State s) {
    // A value outside these cases falls through to an empty reference, which shown() reports as
    // not visible.
    switch (s) {
    case State::PlayScreen: return menu().playScreenCanvas;
    case State::SettingsScreen: return menu().settingsScreenCanvas;
    case State::LevelSelectionScreen: return menu().levelScreenCanvas;
    case State::VehicleSelectionScreen: return menu().vehicleSelectionCanvas;
    case State::LoadingScreen: return menu().loadingScrenCanvas;
    }
    return {};
  }
  // Checks the four ordinary screens and the reported state together. For LoadingScreen each
  // comparison expects false, so all four must be hidden; the loading canvas itself is not looked
  // at.
  void expectOnly(State s) {
    for (State other :
         {State::PlayScreen, State::SettingsScreen, State::LevelSelectionScreen, State::VehicleSelectionScreen})
      EXPECT_EQ(shown(screenOf(other)), other == s) << "screen " << static_cast<int>(other);
    EXPECT_EQ(menu().state(), s);
  }
};

// One move in a walk through the menu: act is run, then the menu must be in the state after.
struct Step {
  const char* name;
  std::function<void(MainMenuScript&)> act;
  State after;
};

TEST_F(MenuFlowTest, ButtonsAndTheBackKeyWalkTheScreens) {
  auto escape = [this](MainMenuScript&) { tap(engine::KeyCode::Escape); };
  // The steps form one chain on a single menu, each starting where the one before ended, so
  // adding, removing or moving a step changes the start of those that follow.
  const Step steps[] = {
      {"back on the play screen does nothing", escape, State::PlayScreen},
      {"settings", [](MainMenuScript& m) { m.playScreenOptions(2); }, State::SettingsScreen},
      {"settings back button", [](MainMenuScript& m) { m.setting_back(); }, State::PlayScreen},
      {"settings again", [](MainMenuScript& m) { m.playScreenOptions(2); }, State::SettingsScreen},
      {"back key from settings", escape, State::PlayScreen},
      {"play", [](MainMenuScript& m) { m.playScreenOptions(4); }, State::LevelSelectionScreen},
      {"level screen back", [](MainMenuScript& m) { m.levelScreenOption(1); }, State::PlayScreen},
      {"play again", [](MainMenuScript& m) { m.playScreenOptions(4); }, State::LevelSelectionScreen},
      {"back key from levels", escape, State::PlayScreen},
      {"options 0, 1 and 3 do nothing",
       [](MainMenuScript& m) {
         for (int o : {0, 1, 3}) m.playScreenOptions(o);
       },
       State::PlayScreen},
      {"to levels", [](MainMenuScript& m) { m.playScreenOptions(4); }, State::LevelSelectionScreen},
      {"a level, on to vehicles",
       [](MainMenuScript& m) {
         // Option 0 of the level screen goes on to the vehicles and option 1 goes back; the level
         // is chosen first.
         m.selectLevel(0);
         m.levelScreenOption(0);
       },
       State::VehicleSelectionScreen},
      {"vehicle back button", [](MainMenuScript& m) { m.carSelectionOptions(0); }, State::LevelSelectionScreen},
      {"on to vehicles again", [](MainMenuScript& m) { m.levelScreenOption(0); }, State::VehicleSelectionScreen},
      {"back key from vehicles", escape, State::LevelSelectionScreen},
  };
  MainMenuScript& m = openMenu();
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.act(m);
    expectOnly(s.after);
  }
}

TEST_F(MenuFlowTest, TheControllersBButtonIsBackToo) {
  MainMenuScript& m = openMenu();
  m.playScreenOptions(2);
  // Press and release each get a frame of their own, so the menu sees the button go down before it
  // comes up.
  platform::detail::inputMapper().padButton(platform::detail::PadButton::B, true);
  frames(1);
  platform::detail::inputMapper().padButton(platform::detail::PadButton::B, false);
  frames(1);
  expectOnly(State::PlayScreen);
}

TEST_F(MenuFlowTest, PlayStoresTheChoicesAndLoadsTheGameplayScene) {
  // Created before the menu opens, so that messages from its first frames are captured too.
  engine::LogCapture log;
  MainMenuScript& m = openMenu();
  EXPECT_FALSE(log.contains("Analytics: Menu_S"));
  // The message is absent after the two opening frames and must appear exactly once by now, so it
  // is sent with a delay.
  seconds(0.6);
  EXPECT_EQ(log.count("Analytics: Menu_S"), 1);
  m.playScreenOptions(4);
  EXPECT_EQ(m.selectedLevel, -1); // nothing cleared yet
  m.selectLevel(2);
  m.levelScreenOption(0);
  // Option 1 plays with the vehicle on show, while option 0 would go back to the levels.
  m.carSelectionOptions(1);
  expectOnly(State::LoadingScreen);
  EXPECT_TRUE(log.contains("Analytics: Menu_C_2"));
  EXPECT_EQ(store.getInt(PrefKeys::kSelectedLevel), 2);
  EXPECT_EQ(store.getInt(PrefKeys::kLoadLevel), 2);
  EXPECT_EQ(store.getInt(PrefKeys::kSelectedVehicle), 0);
  frames(1);
  // rfind with position 0 tests for a prefix; the rest of the text varies with the load's
  // progress.
  EXPECT_EQ(m.loadingText->text.rfind("Loading... ", 0), 0u) << m.loadingText->text;
  seconds(1.5);
  EXPECT_EQ(activeScene(), MTS::GAMESCENE_INDEX);
}

// Which of the two signs of a watched video a case raises: the ad caller's completion flag, the
// stored value, or both.
struct RewardSignal {
  const char* name;
  bool completionFlag;
  bool rewardWatched;
};

TEST_F(MenuFlowTest, ARewardedVideoPaysTwoThousandOnceWhicheverSignalArrives) {
  const RewardSignal cases[] = {{"completion flag", true, false}, {"RewardWacthed", false, true}, {"both", true, true}};
  MainMenuScript& m = openMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Read anew for each case, as the cases share one menu and the cash adds up: 2000 more after
    // each.
    const int before = ProgressManager::GetCash();
    m.CallVideoAds();
    EXPECT_EQ(store.getInt(PrefKeys::kRewardAdCallDB), 1);
    // The menu's sound is silent while the video is awaited and returns to full volume after the
    // reward.
    EXPECT_EQ(m.getComponent<platform::AudioSource>()->volume, 0.0f);
    if (c.completionFlag) PPMAdCaller::SetAdCompleteCall(AdType::Reward, true);
    if (c.rewardWatched) store.setInt(PrefKeys::kRewardWacthed, 1);
    // Several frames, so that a signal left standing would pay again and push the cash past the
    // expected 2000. Both signals must be cleared by the payment, even when they arrive together.
    frames(5);
    EXPECT_EQ(ProgressManager::GetCash(), before + 2000);
    EXPECT_FALSE(PPMAdCaller::GetAdCompleteCall(AdType::Reward));
    EXPECT_EQ(store.getInt(PrefKeys::kRewardWacthed), 0);
    EXPECT_EQ(m.getComponent<platform::AudioSource>()->volume, 1.0f);
    EXPECT_EQ(m.cashPlaceHolder->text, std::to_string(before + 2000));
  }
}

TEST_F(MenuFlowTest, WithoutNetworkTheVideoIsNotAskedForAndANoticeShowsForTwoSeconds) {
  engine::Device::setNetworkOverride(engine::NetworkReachability::NotReachable);
  MainMenuScript& m = openMenu();
  // Set to 0 so that a 1 could come only from the call below.
  store.setInt(PrefKeys::kRewardAdCallDB, 0);
  m.CallVideoAds();
  EXPECT_EQ(store.getInt(PrefKeys::kRewardAdCallDB), 0);
  EXPECT_TRUE(shown(m.NoInternetCanvas));
  seconds(2.1);
  EXPECT_FALSE(shown(m.NoInternetCanvas));
}

TEST_F(MenuFlowTest, ShareCopiesTheTextAndLinkAndConfirmsBriefly) {
  MainMenuScript& m = openMenu();
  // Emptied first, so text left on the clipboard by something else cannot satisfy the check.
  platform::Clipboard::setText("");
  m.share();
  EXPECT_EQ(platform::Clipboard::text(), m.shareText + " " + m.shareLink);
  EXPECT_TRUE(shown(m.shareConfirmation));
  seconds(2.5);
  EXPECT_FALSE(shown(m.shareConfirmation));
}

TEST_F(MenuFlowTest, ScenesTheGameDoesNotHaveGetNoButtonAndAreNotLoaded) {
  MainMenuScript& m = openMenu();
  // Ties a button under MiniGames to the scene it leads to and the menu method that loads it.
  struct Case {
    const char* button;
    int scene;
    void (MainMenuScript::*load)();
  };
  const Case cases[] = {{"PortraitParking", MTS::PORTRAITPARKING_INDEX, &MainMenuScript::LoadPortraitMode},
                        {"ZigZag", MTS::ZIGZAG_INDEX, &MainMenuScript::LoadZigZagMode},
                        {"ParkingPuzzle", MTS::PUZZLEPARKING_INDEX, &MainMenuScript::LoadUnlockParkingMode}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    engine::Transform* b = m.playScreenCanvas->transform().find(std::string("MiniGames/") + c.button);
    ASSERT_NE(b, nullptr);
    // The expected value is asked of the scene manager, so the check holds whether or not the
    // scene is registered.
    EXPECT_EQ(b->gameObject().activeSelf(), engine::SceneManager::hasScene(c.scene));
    // Loading a scene that exists would leave the menu, which the remaining cases still need.
    if (engine::SceneManager::hasScene(c.scene)) continue;
    // A fresh capture for each case, so a message from an earlier one cannot match.
    engine::LogCapture log;
    (m.*c.load)();
    EXPECT_TRUE(log.contains("scene " + std::to_string(c.scene) + " is not in this build yet"));
    EXPECT_FALSE(shown(m.loadingScrenCanvas));
    frames(5);
    EXPECT_EQ(activeScene(), MTS::MAINMENU_INDEX);
  }
}

TEST_F(MenuFlowTest, APortraitLevelOpensVehicleSelectionOnlyWhenUnlocked) {
  MainMenuScript& m = openMenu();
  // In the fresh store of this test level 20 is refused and level 19 accepted, and a refusal
  // leaves the play screen up.
  m.SelectPortraitModeLevel(20);
  EXPECT_FALSE(m.portraitModeSelected);
  EXPECT_TRUE(shown(m.playScreenCanvas));
  m.SelectPortraitModeLevel(19);
  EXPECT_TRUE(m.portraitModeSelected);
  EXPECT_EQ(store.getInt(PrefKeys::kCurrentPortraitLevel), 19);
  EXPECT_TRUE(shown(m.vehicleSelectionCanvas));
  EXPECT_FALSE(shown(m.playScreenCanvas));
  // Because of this, expectOnly does not fit here and the canvases are checked one by one.
  EXPECT_EQ(m.state(), State::PlayScreen); // this path leaves the state as it was
  m.carSelectionOptions(1);
  EXPECT_EQ(m.requestedScene(), MTS::PORTRAITPARKING_INDEX);
}

TEST_F(MenuFlowTest, TheFreeCashIconStepsThroughTheRewardsOnEachPressAndWraps) {
  MainMenuScript& m = openMenu();
  engine::Transform* icon = m.playScreenCanvas->transform().find("Side/FreeCash/Icon");
  ASSERT_NE(icon, nullptr);
  auto* changer = icon->gameObject().getComponent<SpriteChanger>();
  ASSERT_NE(changer, nullptr);
  const std::vector<std::string> pictures = changer->imagesList;
  // With a single picture every press would show the same one, and the test could not see a step.
  ASSERT_GE(pictures.size(), 2u);
  auto& image = *icon->gameObject().getComponent<platform::Image>();
  auto& button = *m.playScreenCanvas->transform().find("Side/FreeCash")->gameObject().getComponent<platform::Button>();
  EXPECT_EQ(image.sprite, pictures[0]);
  for (std::size_t press = 1; press <= pictures.size(); ++press) {
    button.click();
    frames(1);
    // The remainder wraps the index: with three pictures, presses 1, 2 and 3 show pictures 1, 2
    // and 0.
    EXPECT_EQ(image.sprite, pictures[press % pictures.size()]) << "press " << press;
  }
}

TEST_F(MenuFlowTest, AnInitializerLeftInTheSceneIsRemoved) {
  // One carried over from the scene before.
  engine::dontDestroyOnLoad(engine::GameObject::create("Initializer"));
  openMenu();
  EXPECT_EQ(engine::GameObject::find("Initializer"), nullptr);
}

TEST_F(MenuFlowTest, TheBannerCheckFollowsTheScreen) {
  MainMenuScript& m = openMenu();
  store.setInt(PrefKeys::kBannerAdCallDBShow, 0);
  // Long enough for the menu's repeating check to run and write its requests. On the play screen
  // it asks to show the banner and hide the MREC.
  seconds(2.1);
  EXPECT_EQ(store.getInt(PrefKeys::kBannerAdCallDBShow), 1);
  EXPECT_EQ(store.getInt(PrefKeys::kMRECAdCallDBHide), 1);
  m.playScreenOptions(4);
  m.selectLevel(0);
  m.levelScreenOption(0);
  // Cleared only after the move to the vehicles, so the 1 read at the end must come from a check
  // made after this point.
  store.setInt(PrefKeys::kMRECAdCallDBShow, 0);
  // A level with the light scene would leave at once; stay in the menu for the check.
  m.currentState = static_cast<int>(State::LoadingScreen);
  seconds(2.1);
  EXPECT_EQ(store.getInt(PrefKeys::kMRECAdCallDBShow), 1);
}

} // namespace
