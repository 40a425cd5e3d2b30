/*
 * Plays whole levels through the game controller in the scene that the fixture builds, from the
 * choice of vehicle to the scene loaded afterwards. A test first sets up the level records, the
 * stored choices and the device overrides, because play() builds the scene from them and runs its
 * first frame. Gameplay begins about half a second later, which is why many tests run 0.6 s before
 * they act. Results are read from the controller's state, the dialogues, the counters fed by the
 * fixture's listeners, and the preference store, where ad requests are counted by key.
 */
#include <gtest/gtest.h>

#include "core/pref_keys.h"
#include "level_flow_fixture.h"

namespace {

using flow_testing::LevelFlowTest;
using flow_testing::LevelSetup;
using State = GameControllerScript::GameState;

// A scene whose list has `count` career levels.
class LongListTest : public LevelFlowTest {
protected:
  // The fixture's constructor only registers the scenes; build() runs when one is loaded.
  // Replacing the list here is therefore early enough for play().
  LongListTest() { levels = std::vector<LevelSetup>(40); }
};

// One row of the vehicle table: the chosen level and its record, the chosen vehicle, and the name
// and old-truck flag expected after the spawn.
struct VehicleCase {
  int selectedLevel;
  LevelSetup level;
  int selectedVehicle;
  const char* spawned;
  bool oldTruck;
};

class VehicleChoiceTest : public LongListTest, public ::testing::WithParamInterface<VehicleCase> {};

TEST_P(VehicleChoiceTest, TheFirstMatchingRuleChoosesTheVehicle) {
  const VehicleCase& c = GetParam();
  // Only the chosen record is replaced, and before play(), since the level objects are made from
  // the list while the scene loads.
  setMode(c.selectedLevel, c.level);
  ProgressManager::SetSelectedVehicle(c.selectedVehicle);
  play(c.selectedLevel);
  // The checks below read through playerRef, so a missing vehicle has to stop the test here.
  ASSERT_TRUE(gc->playerRef);
  EXPECT_EQ(gc->playerRef->name(), c.spawned);
  EXPECT_EQ(GameControllerScript::isOldTruckLevel, c.oldTruck);
  EXPECT_EQ(announcedCar.get(), gc->playerRef.get()) << "onCarInstantiated carries the spawned vehicle";
  EXPECT_EQ(gc->vehiclePhysics.get(), engine::VehiclePhysics::playerVehicle());
  EXPECT_EQ(chase->target(), gc->vehiclePhysics.get());
  EXPECT_TRUE(gc->cameraObj->activeSelf());
  const engine::Vec3 spawn = allLevels[static_cast<std::size_t>(c.selectedLevel)]->instantiationPoint->position();
  // Spawn points lie 100 units apart along x, level 19 at x = 1900 for instance, so a tolerance of
  // 0.5 cannot match a neighbouring level. It leaves room for movement during the first frame.
  EXPECT_LT(engine::distance(gc->playerRef->transform().position(), spawn), 0.5f);
  EXPECT_FALSE(gc->vehiclePhysics->engineRunning());
}

LevelSetup kids() {
  LevelSetup s;
  s.isKidsLevel = true;
  return s;
}
LevelSetup fire() {
  LevelSetup s;
  s.isFireTruckLevel = true;
  return s;
}
LevelSetup boat() {
  LevelSetup s;
  s.instanBoadAtStart = true;
  return s;
}
// Sets both flags, to show which of the two rules is asked first.
LevelSetup kidsAndFire() {
  LevelSetup s = kids();
  s.isFireTruckLevel = true;
  return s;
}
LevelSetup mode(ModeType m) { return LevelSetup{m}; }

// Plain career levels 20 to 35 get the old truck, with 19 and 36 as the neighbours just outside.
// Level 35 with the kids flag still gets the truck, so the level range comes before that flag.
// Level 36 with both flags gets the school bus, so kids comes before fire truck. Where no special
// rule applies, the selected vehicle is the index into the career or parking array.
INSTANTIATE_TEST_SUITE_P(Table, VehicleChoiceTest,
                         ::testing::Values(VehicleCase{19, {}, 1, "Root1", false},
                                           VehicleCase{20, {}, 1, "TruckPrefab", true},
                                           VehicleCase{35, kids(), 1, "TruckPrefab", true},
                                           VehicleCase{36, {}, 2, "Root2", false},
                                           VehicleCase{19, kids(), 1, "schoolBusPrefab", false},
                                           VehicleCase{36, kidsAndFire(), 1, "schoolBusPrefab", false},
                                           VehicleCase{5, fire(), 1, "FireBigadeTruckPrefab", false},
                                           VehicleCase{5, boat(), 1, "boatPrefab", false},
                                           VehicleCase{5, mode(ModeType::EasyParking), 2, "Parking2", false},
                                           VehicleCase{5, mode(ModeType::HardParking), 0, "Parking0", false}),
                         [](const auto& info) { return "Level" + std::to_string(info.index); });

TEST_F(LongListTest, AnOldTruckLevelDoesNotLeaveTheTruckFlagSetForTheNextLevel) {
  play(25);
  EXPECT_TRUE(GameControllerScript::isOldTruckLevel);
  // The truck flag is static and outlives the engine, so after the restart it is still true. The
  // false checked below must come from loading level 5 itself.
  restartEngine();
  play(5);
  EXPECT_FALSE(GameControllerScript::isOldTruckLevel);
  ASSERT_TRUE(gc->playerRef);
  EXPECT_EQ(gc->playerRef->name(), "Root0");
}

TEST_F(LevelFlowTest, NoVehicleIsSpawnedInMultiplayerOrForAMissingVehicle) {
  ProgressManager::SetMultiplayer(true);
  play(0);
  EXPECT_FALSE(gc->playerRef);
  EXPECT_FALSE(announcedCar);
  restartEngine();
  ProgressManager::SetMultiplayer(false);
  // The vehicle arrays have no entry 9. The spawn is skipped and logged instead of reading past
  // the end.
  ProgressManager::SetSelectedVehicle(9);
  engine::LogCapture log;
  play(0);
  EXPECT_FALSE(gc->playerRef);
  EXPECT_TRUE(log.contains("no vehicle 9"));
}

TEST_F(LevelFlowTest, CreationLoadsThenGameplayBeginsHalfASecondAfterTheFirstFrame) {
  engine::LogCapture log;
  play(1);
  EXPECT_EQ(GameControllerScript::instance.get(), gc);
  EXPECT_EQ(gc->currentState, State::isLoading);
  EXPECT_TRUE(gc->loadingScreen->activeSelf());
  EXPECT_TRUE(log.containsExact("Analytics: S_L_1", engine::LogLevel::Debug));
  // The label counts from one while the analytics text carries the index, so index 1 appears as
  // Level 2 and as S_L_1.
  EXPECT_EQ(gc->levelNumber->text, "Level 2");
  EXPECT_TRUE(gc->minimap->activeSelf()) << "a career level shows the minimap";
  frames(1);
  EXPECT_EQ(engine::Application::targetFrameRate(), 300);
  // 0.4 s is still inside the half-second wait and 0.2 s more is past it, so the two state checks
  // enclose the change to gameplay.
  seconds(0.4);
  EXPECT_EQ(gc->currentState, State::isLoading);
  seconds(0.2);
  EXPECT_EQ(gc->currentState, State::isGamePlay);
  EXPECT_FALSE(gc->loadingScreen->activeSelf());
  EXPECT_EQ(gc->timeScaleText->text, "1 , 0.02");
}

TEST_F(LevelFlowTest, PauseStopsTimeAndResumeRestartsIt) {
  play(0);
  seconds(0.6);
  gc->pauseGame();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(gc->pauseDialogue->activeSelf());
  EXPECT_FALSE(gc->mainCamera->enabled());
  EXPECT_EQ(storedInt(PrefKeys::kBannerAdCallDBShow), 1) << "menu banners while paused";
  // 7 is not an action of the pause dialogue, so the state must stay paused. The 2 below resumes.
  gc->pauseElements(7);
  EXPECT_EQ(gc->currentState, State::isPause) << "an unknown action changes nothing";
  gc->pauseElements(2);
  EXPECT_EQ(gc->currentState, State::isGamePlay);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(gc->pauseDialogue->activeSelf());
  EXPECT_TRUE(gc->mainCamera->enabled());
  // Resuming asks for both banner kinds to be hidden, each counted under its own key.
  EXPECT_EQ(storedInt(PrefKeys::kBannerAdCallDBHide), 1);
  EXPECT_EQ(storedInt(PrefKeys::kSmartBannerAdCallDBHide), 1);
}

TEST_F(LevelFlowTest, TheEngineStartBeginsTheRunOnceAndSetsTheLevelsPointsAndTimer) {
  LevelSetup timed;
  timed.useTimer = true;
  timed.levelTime = 90;
  timed.myStartingPoints = 800;
  setMode(0, timed);
  play(0);
  seconds(0.6);
  engine::LogCapture log;
  // The level's 800 points are not applied while loading. The counter keeps its own 500 until the
  // engine is started for the first time.
  EXPECT_EQ(points->myPoints, 500);
  gc->StartEngineNow();
  EXPECT_TRUE(gc->engineStartedOnce);
  EXPECT_EQ(points->myPoints, 800);
  EXPECT_TRUE(timer->startTimer);
  EXPECT_FLOAT_EQ(timer->totalTime, 90.0f);
  EXPECT_TRUE(gc->timerObj->activeSelf());
  EXPECT_TRUE(log.contains("ShowInfoMessage: Drive safely (after 1.0"));
  // Starting is not immediate: the vehicle runs after its own engineStartDelay, with 0.1 s added
  // as a margin.
  seconds(gc->vehiclePhysics->engineStartDelay + 0.1);
  EXPECT_TRUE(gc->vehiclePhysics->engineRunning());
  log.clear();
  // 10 serves as a marker. If the second start repeated the run's setup, the points would jump
  // back to 800.
  points->setStartingPoints(10);
  gc->StartEngineNow();
  EXPECT_EQ(points->myPoints, 10) << "the engine button starts the run only once";
  EXPECT_FALSE(log.contains("ShowInfoMessage"));
}

TEST_F(LevelFlowTest, ALevelWithoutTimerHidesTheTimer) {
  play(0);
  // The timer object is switched on first, so that finding it hidden afterwards must be the work
  // of the engine start.
  gc->timerObj->setActive(true);
  gc->toggleEngine();
  EXPECT_FALSE(gc->timerObj->activeSelf());
  EXPECT_FALSE(timer->gameObject().activeSelf());
  EXPECT_FALSE(timer->startTimer);
}

TEST_F(LevelFlowTest, ALevelIsClearedOnceAndItsResultStored) {
  play(1);
  seconds(0.6);
  engine::LogCapture log;
  // Two clears and a skip in a row must count as one: the event, the level's own response, the
  // feedback and the analytics entry each appear once.
  gc->LevelClear();
  gc->LevelClear();
  gc->SkipTheLevel();
  EXPECT_EQ(gc->currentState, State::isLevelClear);
  EXPECT_TRUE(gc->levelClearDialogue->activeSelf());
  // Clearing level 1 unlocks level 2 but marks only level 1 as completed.
  EXPECT_TRUE(ProgressManager::GetLevelUnlocked(2));
  EXPECT_TRUE(ProgressManager::GetLevelCompleted(1));
  EXPECT_FALSE(ProgressManager::GetLevelCompleted(2));
  EXPECT_EQ(clearsRaised, 1);
  EXPECT_EQ(completedResponses, 1);
  EXPECT_EQ(levelCompleteFeedbacks, 1);
  EXPECT_EQ(log.count("Analytics: C_L_1"), 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the clear dialogue keeps time running";
  // Failing is refused after a clear, so neither the state nor the failure counter may change.
  gc->LevelFailed();
  EXPECT_EQ(gc->currentState, State::isLevelClear) << "a cleared level cannot fail";
  EXPECT_EQ(failsRaised, 0);
}

TEST_F(LevelFlowTest, ClearingLeavesTheCashToTheResultsScreen) {
  ProgressManager::IncreaseCash(1234);
  ProgressManager::IncreaseScore(50);
  play(0);
  // The stored score of 50 must not be turned into cash by the clear itself, so the 1234 stays as
  // it was.
  gc->LevelClear();
  EXPECT_EQ(ProgressManager::GetCash(), 1234);
}

TEST_F(LevelFlowTest, ALevelFailsOnlyDuringGameplay) {
  play(2);
  engine::LogCapture log;
  // Only the first frame has run and the level is still loading. The call must leave no trace: no
  // state change, no event and no ad request.
  gc->LevelFailed();
  EXPECT_EQ(gc->currentState, State::isLoading) << "ignored before gameplay begins";
  EXPECT_EQ(failsRaised, 0);
  EXPECT_EQ(storedInt(PrefKeys::kLvlFailedAdCallDB), 0);
  seconds(0.6);
  gc->LevelFailed();
  EXPECT_EQ(gc->currentState, State::isGameOver);
  EXPECT_TRUE(gc->gameOverDialogue->activeSelf());
  EXPECT_EQ(failsRaised, 1);
  EXPECT_EQ(storedInt(PrefKeys::kLvlFailedAdCallDB), 1);
  EXPECT_EQ(log.count("Analytics: F_L_2"), 1);
  // The state is already game over, so a second failure raises nothing.
  gc->LevelFailed();
  EXPECT_EQ(failsRaised, 1);
}

TEST_F(LevelFlowTest, AFailedLevelWithoutAdsStillRequestsTheFailureInterstitial) {
  LevelSetup noAds;
  noAds.toShowAds = false;
  setMode(0, noAds);
  play(0);
  seconds(0.6);
  gc->LevelFailed();
  EXPECT_EQ(storedInt(PrefKeys::kLvlFailedAdCallDB), 1);
  // The failure itself has counted one request although the level shows no ads. Setting the key
  // back to 0 lets the next check see only what the dialogue's button asks for.
  store.setInt(PrefKeys::kLvlFailedAdCallDB, 0);
  gc->gameOverMenu(1);
  EXPECT_EQ(storedInt(PrefKeys::kLvlFailedAdCallDB), 0) << "the dialogue's own request follows toShowAds";
}

// A cleared level, the build index of the scene that next should load, and the selected level
// stored afterwards.
struct NextCase {
  int selectedLevel;
  int loadedScene;
  int storedAfter;
};

class NextLevelTest : public LongListTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevelTest, NextIsOfferedUpToTheLastThreeRecords) {
  const NextCase& c = GetParam();
  play(c.selectedLevel);
  seconds(0.6);
  gc->LevelClear();
  gc->levelClearMenu(2);
  EXPECT_EQ(gc->currentState, State::isLoading);
  // The scene change does not happen inside the menu call, so a few frames run before the active
  // scene is read.
  frames(10);
  EXPECT_EQ(engine::SceneManager::activeScene().buildIndex, c.loadedScene);
  EXPECT_EQ(ProgressManager::GetSelectedLevel(), c.storedAfter);
  // This value per mode counts up and is not a level index: after moving from level 36 to 37 it
  // reads 1. It stays 0 when next leads to the menu.
  EXPECT_EQ(ProgressManager::getSelectedLevelOfMode(ModeType::Career), c.loadedScene == MTS::GAMESCENE_INDEX ? 1 : 0);
  EXPECT_EQ(storedInt(PrefKeys::kLvlCompleteAdCallDB), 1);
}

// With 40 records next works below index 37, that is 40 - 3. Level 36 moves on to 37, while 37 and
// 39 go to the menu and keep their stored level.
INSTANTIATE_TEST_SUITE_P(FortyRecords, NextLevelTest,
                         ::testing::Values(NextCase{0, MTS::GAMESCENE_INDEX, 1}, NextCase{36, MTS::GAMESCENE_INDEX, 37},
                                           NextCase{37, MTS::MAINMENU_INDEX, 37},
                                           NextCase{39, MTS::MAINMENU_INDEX, 39}));

struct MemoryCase {
  int memoryMB;
  int action; // of the clear dialogue: 2 next, 1 restart
  int expectedScene;
};

class MemoryTierTest : public LevelFlowTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(MemoryTierTest, DevicesUnder2900MBGetTheLighterGameplayScene) {
  const MemoryCase& c = GetParam();
  // The last three records offer no next level. The fixture's usual three records would therefore
  // send level 1 to the menu, while with ten it lies well below the limit of 7.
  levels = std::vector<LevelSetup>(10);
  engine::Device::setSystemMemoryOverrideMB(c.memoryMB);
  play(1);
  gc->LevelClear();
  gc->levelClearMenu(c.action);
  frames(10);
  EXPECT_EQ(engine::SceneManager::activeScene().buildIndex, c.expectedScene);
  // Next moves the stored level from 1 to 2, and restart keeps it at 1.
  EXPECT_EQ(ProgressManager::GetSelectedLevel(), c.action == 2 ? 2 : 1);
}

// 2899 and 2900 are the two sides of the limit, each tried with restart and with next, as both
// have to choose the scene in the same way.
INSTANTIATE_TEST_SUITE_P(Devices, MemoryTierTest,
                         ::testing::Values(MemoryCase{2899, 1, MTS::OPTIMIZEDGAMESCENE_INDEX},
                                           MemoryCase{2899, 2, MTS::OPTIMIZEDGAMESCENE_INDEX},
                                           MemoryCase{2900, 1, MTS::GAMESCENE_INDEX},
                                           MemoryCase{2900, 2, MTS::GAMESCENE_INDEX}));

TEST_F(LevelFlowTest, GoToLevelAlwaysLoadsTheFullGameplaySceneAndLevelZeroGoesToTheMenu) {
  // With this much memory, next and restart would load the lighter scene. GoToLevel must load the
  // full one all the same.
  engine::Device::setSystemMemoryOverrideMB(2899);
  play(0);
  gc->GoToLevel(2);
  EXPECT_TRUE(gc->loadingScreen->activeSelf());
  frames(10);
  EXPECT_EQ(engine::SceneManager::activeScene().buildIndex, MTS::GAMESCENE_INDEX);
  EXPECT_EQ(ProgressManager::GetSelectedLevel(), 2);
  // Loading has run build() again, so gc now points to the new scene's controller. Level 0 is
  // stored like any other choice, but leads to the menu.
  gc->GoToLevel(0);
  frames(10);
  EXPECT_EQ(engine::SceneManager::activeScene().buildIndex, MTS::MAINMENU_INDEX);
  EXPECT_EQ(ProgressManager::GetSelectedLevel(), 0);
}

TEST_F(LevelFlowTest, ThePauseDialogueLeavesWithAnInterstitialOnlyWhenTheLevelShowsAds) {
  for (bool ads : {true, false}) {
    SCOPED_TRACE(ads);
    restartEngine();
    // The store survives restartEngine(), so the count from the first round has to be cleared
    // before the second.
    store.setInt(PrefKeys::kPauseAdCallDB, 0);
    LevelSetup s;
    s.toShowAds = ads;
    setMode(0, s);
    play(0);
    gc->pauseGame();
    gc->pauseElements(0);
    EXPECT_EQ(gc->currentState, State::isLoading);
    EXPECT_EQ(storedInt(PrefKeys::kPauseAdCallDB), ads ? 1 : 0);
    frames(10);
    EXPECT_EQ(engine::SceneManager::activeScene().buildIndex, MTS::MAINMENU_INDEX);
  }
}

// The placement of the last ad request, the way the finished reward is reported, and the cash
// expected from it.
struct RewardCase {
  AdLocation lastLocation;
  bool viaCompletionFlag;
  bool clears;
  int cashGained;
};

class RewardHandOverTest : public LevelFlowTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardHandOverTest, APaidOutRewardIsGrantedByTheLastRequestsPlacementAndConsumed) {
  const RewardCase& c = GetParam();
  play(1);
  seconds(0.6);
  // The placement recorded by this request decides later what a reward is worth. LevelClear
  // belongs to an interstitial, the others to rewarded videos.
  PPMAdCaller::SetAdCall(c.lastLocation == AdLocation::LevelClear ? AdType::Interstitial : AdType::Reward,
                         c.lastLocation, true);
  // A finished video can be reported in two ways, by the completion flag or by the stored watched
  // key, and both have to lead to the same result.
  if (c.viaCompletionFlag)
    PPMAdCaller::SetAdCompleteCall(AdType::Reward, true);
  else
    store.setInt(PrefKeys::kRewardWacthed, 1);
  frames(1);
  gc->LevelClear(); // the destination reached in the same frames
  frames(2);
  // A skip reward has already cleared the level in the frame before, so the explicit LevelClear
  // adds nothing. For the other placements that call is the one that clears.
  EXPECT_EQ(clearsRaised, 1) << "cleared exactly once";
  EXPECT_EQ(ProgressManager::GetCash(), c.cashGained);
  // Both reports must be used up even where the placement grants nothing, otherwise a later frame
  // could act on them.
  EXPECT_EQ(storedInt(PrefKeys::kRewardWacthed), 0);
  EXPECT_FALSE(PPMAdCaller::GetAdCompleteCall(AdType::Reward));
  // The button for doubling the reward disappears once the cash has been granted and stays for
  // placements that pay none.
  EXPECT_EQ(gc->doubleRewardButton->activeSelf(), c.cashGained == 0);
  if (c.cashGained > 0) {
    EXPECT_EQ(gc->levelClearScore->text, std::to_string(c.cashGained));
  }
}

// LevelSkipReward clears the level without cash, by either report. LevelClearReward pays 2000.
// LevelClear and MenuReward grant nothing here, although a reward was reported as finished.
INSTANTIATE_TEST_SUITE_P(Placements, RewardHandOverTest,
                         ::testing::Values(RewardCase{AdLocation::LevelSkipReward, false, true, 0},
                                           RewardCase{AdLocation::LevelSkipReward, true, true, 0},
                                           RewardCase{AdLocation::LevelClearReward, false, false, 2000},
                                           RewardCase{AdLocation::LevelClear, false, false, 0},
                                           RewardCase{AdLocation::MenuReward, true, false, 0}),
                         [](const auto& info) {
                           // LevelSkipReward appears in two rows, so the report's name is added to
                           // keep the test names distinct, as GoogleTest requires.
                           return EnumName(info.param.lastLocation) +
                                  (info.param.viaCompletionFlag ? "ByCompletionFlag" : "ByWatchedFlag");
                         });

TEST_F(LevelFlowTest, ASkipLevelRewardClearsBeforeTheDestinationAndAskedForNoFurtherInterstitial) {
  play(1);
  seconds(0.6);
  gc->CallSkipLevelAd();
  EXPECT_EQ(storedInt(PrefKeys::kRewardAdCallDB), 1);
  EXPECT_EQ(PPMAdCaller::lastAdLocation, AdLocation::LevelSkipReward);
  // Stands in for the video having been watched to its end. The controller picks it up in the next
  // frame.
  store.setInt(PrefKeys::kRewardWacthed, 1);
  frames(1);
  EXPECT_EQ(gc->currentState, State::isLevelClear);
  EXPECT_EQ(clearsRaised, 1);
  frames(5);
  EXPECT_EQ(clearsRaised, 1) << "consumed: later frames grant nothing";
  // Leaving a cleared level normally counts one interstitial request. After a skip by rewarded
  // video the count has to stay at 0.
  gc->levelClearMenu(0);
  EXPECT_EQ(storedInt(PrefKeys::kLvlCompleteAdCallDB), 0) << "no interstitial after the rewarded video";
}

TEST_F(LevelFlowTest, WithoutNetworkTheRewardedButtonsShowTheNoInternetNotice) {
  engine::Device::setNetworkOverride(engine::NetworkReachability::NotReachable);
  play(0);
  gc->CallSkipLevelAd();
  EXPECT_TRUE(gc->NoInternetCanvas->activeSelf());
  // The notice is hidden again so that the second button has to bring it up by itself.
  gc->NoInternetCanvas->setActive(false);
  gc->DoubleReward();
  EXPECT_TRUE(gc->NoInternetCanvas->activeSelf());
  EXPECT_EQ(storedInt(PrefKeys::kRewardAdCallDB), 0);
  EXPECT_FALSE(GameControllerScript::InternetStatus());
  // With a connection the same button makes its request and records its placement, which the
  // reward handling reads later.
  engine::Device::setNetworkOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  engine::LogCapture log;
  gc->DoubleReward();
  EXPECT_EQ(storedInt(PrefKeys::kRewardAdCallDB), 1);
  EXPECT_EQ(PPMAdCaller::lastAdLocation, AdLocation::LevelClearReward);
  EXPECT_TRUE(log.contains("Cash is added"));
}

// The value found in the store, with nullopt for a key that was never written, and the value
// expected after one switch.
struct VibrationCase {
  std::optional<int> stored;
  int after;
};

class VibrationSwitchTest : public LevelFlowTest, public ::testing::WithParamInterface<VibrationCase> {};

TEST_P(VibrationSwitchTest, OneSwitchesToZeroAndAnythingElseToOne) {
  play(0);
  frames(1);
  if (GetParam().stored)
    store.setInt(PrefKeys::kVibrations, *GetParam().stored);
  else
    store.setInt(PrefKeys::kVibrations, 1); // what an absent key reads as
  gc->switchVibrationStatus();
  // The fallback of -1 is none of the expected results, so a key that was never written cannot
  // pass as a stored 0.
  EXPECT_EQ(storedInt(PrefKeys::kVibrations, -1), GetParam().after);
  EXPECT_EQ(gc->vibOn->activeSelf(), GetParam().after == 1);
  EXPECT_EQ(gc->vibOff->activeSelf(), GetParam().after != 1);
}

// Only 1 counts as on and becomes 0. The odd values 7 and -1 are treated like 0 and become 1.
INSTANTIATE_TEST_SUITE_P(Values, VibrationSwitchTest,
                         ::testing::Values(VibrationCase{1, 0}, VibrationCase{0, 1}, VibrationCase{7, 1},
                                           VibrationCase{-1, 1}, VibrationCase{std::nullopt, 0}));

TEST_F(LevelFlowTest, MusicAndSoundSwitchesStoreAndShowTheirState) {
  ProgressManager::SetMusic(true);
  ProgressManager::SetSound(false);
  play(0);
  frames(1);
  EXPECT_TRUE(gc->musicOn->activeSelf());
  EXPECT_FALSE(gc->musicOff->activeSelf());
  EXPECT_FALSE(gc->soundOn->activeSelf());
  // The stored sound setting is off, so the listener is silent from the start, although music is
  // on.
  EXPECT_EQ(platform::AudioListener::volume(), 0.0f);
  gc->switchMusicStatus();
  gc->switchSoundStatus();
  EXPECT_FALSE(ProgressManager::GetMusic());
  EXPECT_TRUE(ProgressManager::GetSound());
  EXPECT_TRUE(gc->musicOff->activeSelf());
  EXPECT_TRUE(gc->soundOn->activeSelf());
  // Music is now off and sound on, so the full volume shows that the listener follows the sound
  // switch and not the music switch.
  EXPECT_EQ(platform::AudioListener::volume(), 1.0f);
}

TEST_F(LevelFlowTest, HudHelpersShowAndHideTheirObjects) {
  play(0);
  frames(1);
  engine::LogCapture log;
  // 9 is outside the sounds that playSound knows and is logged, while 2 is accepted, so the
  // message appears once.
  gc->playSound(9);
  gc->playSound(2);
  EXPECT_EQ(log.count("Wrong entry in playSound"), 1);
  gc->TellPlayerToReverse();
  EXPECT_TRUE(gc->reverseIndication->activeSelf());
  // 2.9 s and then 0.2 s more enclose the 3 s for which the reverse hint stays visible.
  seconds(2.9);
  EXPECT_TRUE(gc->reverseIndication->activeSelf());
  seconds(0.2);
  EXPECT_FALSE(gc->reverseIndication->activeSelf());
  gc->BannerOff();
  EXPECT_FALSE(gc->watchvideo->activeSelf());
  gc->changeTruckSpeedAfterTime(1.0f);
  // The new top speed applies after the 1 s that was passed in, so the value is read 0.1 s later.
  seconds(1.1);
  EXPECT_FLOAT_EQ(gc->vehiclePhysics->maximumSpeed, 200.0f);
  gc->truckSize1();
  EXPECT_FLOAT_EQ(gc->playerRef->transform().localScale().x, 0.5f);
}

} // namespace
