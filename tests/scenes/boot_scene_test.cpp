// The boot scene as the player meets it: the consent question on the first run only, the
// services started with the answer, and the main menu loaded six seconds later behind the
// loading panel.

#include <gtest/gtest.h>
#include <optional>

#include "core/mts.h"
#include "core/pref_keys.h"
#include "frontend/loading_panel_show_hide.h"
#include "frontend/starting_scene_gdpr.h"
#include "platform/preference_store.h"
#include "platform/ui.h"
#include "scenes/boot_scene.h"
#include "scenes/scene_registry.h"
#include "services/ads_caller_manager.h"
#include "support/engine_test.h"

using namespace engine;

namespace {

// Boots the starting scene against an in-memory preference store and steps simulated time to check
// what the player sees and which services run. The constructor fixes the network, the memory size
// and the store before a scene loads; a test may then put a stored answer in place, call boot()
// and drive the consent panel through its widgets. The panel helpers read the pointer that boot()
// sets, so they work only after it and only while the boot scene is still loaded.
class BootSceneTest : public testing_support::EngineTest {
protected:
  BootSceneTest() {
    platform::PreferenceStore::install(&store);
    Device::setNetworkOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    Device::setSystemMemoryOverrideMB(4096);
    // Runs before the check below, so a menu scene registered here is kept and the bare one only
    // fills an empty index.
    scenes::registerAllScenes();
    // Until the menu is built, a bare scene stands at its index.
    if (!SceneManager::hasScene(MTS::MAINMENU_INDEX))
      SceneManager::registerScene(MTS::MAINMENU_INDEX, "Menu", [] { GameObject::create("MenuRoot"); });
  }
  ~BootSceneTest() override {
    // The engine goes first, while the store is still installed and alive: store is a member of
    // this class, so it would otherwise be destroyed before the base class's engine_.
    engine_.reset();
    Device::setNetworkOverride(std::nullopt);
    Device::setSystemMemoryOverrideMB(std::nullopt);
    platform::PreferenceStore::install(nullptr);
  }
  // Loads the scene afresh and runs one frame before looking anything up. A second call replaces
  // gdpr_, so references taken from an earlier boot must not be used after it.
  StartingSceneGDPR& boot() {
    SceneManager::loadScene(MTS::STARTINGSCENE_INDEX);
    frames(1);
    gdpr_ = GameObject::find("StartingScene")->getComponent<StartingSceneGDPR>();
    return *gdpr_;
  }
  // A widget of the consent panel, by path from the panel.
  GameObject& consent(const std::string& path) { return gdpr_->consentPanel->transform().find(path)->gameObject(); }
  bool loadingShown() const { return gdpr_->LoadingPanel->shown(); }
  bool consentShown() const { return gdpr_->consentPanel->activeSelf(); }
  void click(const std::string& path) { consent(path).getComponent<platform::Button>()->click(); }
  static int scene() { return SceneManager::activeScene().buildIndex; }
  static AdsCallerManager& ads() { return *AdsCallerManager::instance; }

  platform::PreferenceStore store; // in memory
  StartingSceneGDPR* gdpr_ = nullptr;
};

TEST_F(BootSceneTest, TheFirstRunWaitsForAnAnswerBeforeStartingAnythingOrLeaving) {
  StartingSceneGDPR& gdpr = boot();
  EXPECT_TRUE(gdpr.waitingForConsent());
  EXPECT_TRUE(consentShown());
  EXPECT_FALSE(loadingShown());
  // Longer than the six-second hand-over, so a countdown that started without an answer would show
  // up as a scene change.
  seconds(10.0);
  EXPECT_EQ(scene(), MTS::STARTINGSCENE_INDEX);
  EXPECT_FALSE(ads().isInitiated);
  EXPECT_FALSE(gdpr.analyticsStarter->started);
  // An unanswered question leaves no key at all, which differs from a stored 0 for a decline.
  EXPECT_FALSE(store.hasKey(PrefKeys::kPersonalizedAds));
}

struct AnswerCase {
  const char* button;
  int stored;
};

class BootAnswerTest : public BootSceneTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(BootAnswerTest, TheAnswerIsStoredStartsTheServicesAndTheMenuLoadsSixSecondsLater) {
  StartingSceneGDPR& gdpr = boot();
  click(std::string("Card/") + GetParam().button);
  const bool personalised = GetParam().stored == 1;
  // The default of -1 tells a missing key from a stored decline, which is 0.
  EXPECT_EQ(store.getInt(PrefKeys::kPersonalizedAds, -1), GetParam().stored);
  EXPECT_TRUE(ads().isInitiated);
  EXPECT_EQ(ads().showPersonalizedAds, personalised);
  EXPECT_TRUE(gdpr.analyticsStarter->started);
  EXPECT_EQ(gdpr.analyticsStarter->personalised, personalised);
  EXPECT_FALSE(consentShown());
  EXPECT_TRUE(loadingShown());
  // The two waits bracket the hand-over: 5.8 s is still short of six, and 0.5 s more makes 6.3 s,
  // which leaves some frames for the load itself.
  seconds(5.8);
  EXPECT_EQ(scene(), MTS::STARTINGSCENE_INDEX);
  EXPECT_TRUE(loadingShown());
  seconds(0.5);
  EXPECT_EQ(scene(), MTS::MAINMENU_INDEX);
  EXPECT_TRUE(ads().isInitiated) << "the orchestrator outlives the boot scene";
}

INSTANTIATE_TEST_SUITE_P(Answers, BootAnswerTest, ::testing::Values(AnswerCase{"Agree", 1}, AnswerCase{"Decline", 0}));

TEST_F(BootSceneTest, TheKeyboardMovesTheFocusBetweenTheAnswersAndEnterPicksOne) {
  boot();
  // Holds the key for one frame and releases it for another, so a repeat of the same key counts as
  // a new press.
  const auto press = [this](KeyCode k) {
    Input::setKey(k, true);
    frames(1);
    Input::setKey(k, false);
    frames(1);
  };
  // Down moves from Agree to Decline, Tab wraps to Agree and Down returns to Decline. If one of
  // the three moves were lost, the focus would end on Agree and 1 would be stored.
  press(KeyCode::DownArrow);
  press(KeyCode::Tab); // past the last answer, back to the first
  press(KeyCode::DownArrow);
  EXPECT_TRUE(consentShown());
  Input::setButton(actions::kSubmit, true);
  frames(1);
  Input::setButton(actions::kSubmit, false);
  EXPECT_EQ(store.getInt(PrefKeys::kPersonalizedAds, -1), 0) << "the focused answer, decline, was picked";
  EXPECT_FALSE(consentShown());
}

TEST_F(BootSceneTest, ALaterRunSkipsTheQuestionAndHandsOverWithTheStoredChoice) {
  // Set before boot(), with a decline on purpose: 0 must count as an answer given, not as a
  // missing one.
  store.setInt(PrefKeys::kPersonalizedAds, 0);
  StartingSceneGDPR& gdpr = boot();
  EXPECT_FALSE(gdpr.waitingForConsent());
  EXPECT_FALSE(consentShown());
  EXPECT_TRUE(loadingShown());
  EXPECT_TRUE(ads().isInitiated);
  EXPECT_FALSE(ads().showPersonalizedAds);
  EXPECT_TRUE(gdpr.analyticsStarter->started);
  seconds(5.8);
  EXPECT_EQ(scene(), MTS::STARTINGSCENE_INDEX);
  seconds(0.5);
  EXPECT_EQ(scene(), MTS::MAINMENU_INDEX);
}

TEST_F(BootSceneTest, TheMenuLoadsBehindTheLoadingPanelWhoseBarStartsAgainWithTheLoad) {
  store.setInt(PrefKeys::kPersonalizedAds, 1);
  StartingSceneGDPR& gdpr = boot();
  const platform::Slider& bar = *gdpr.LoadingPanel->tweenSliderVal->theSlider;
  seconds(StartingSceneGDPR::kHandOverSeconds - 0.2);
  ASSERT_EQ(scene(), MTS::STARTINGSCENE_INDEX);
  const float countdown = bar.value();
  EXPECT_GT(countdown, 0.9f) << "the bar counts down the hand-over";
  // Frame by frame through the hand-over until the menu replaces the boot scene.
  bool loadSeen = false;
  float last = 0;
  // The limit of 60 frames ends the loop if the menu never loads; the scene check after it then
  // fails.
  for (int i = 0; i < 60 && scene() == MTS::STARTINGSCENE_INDEX; ++i) {
    frames(1);
    // The panel and its bar belong to the boot scene, so they must not be read once the menu has
    // replaced it.
    if (scene() != MTS::STARTINGSCENE_INDEX) break;
    EXPECT_TRUE(loadingShown()) << "frame " << i;
    // With a countdown of 0.96, for example, only a value below 0.46 counts as the restart. From
    // then on the bar may not fall back.
    if (bar.value() < countdown - 0.5f) loadSeen = true; // the fill started again with the load
    if (loadSeen) {
      EXPECT_GE(bar.value(), last) << "frame " << i;
      last = bar.value();
    }
  }
  EXPECT_EQ(scene(), MTS::MAINMENU_INDEX);
  EXPECT_TRUE(loadSeen) << "no frame showed the menu's load";
  EXPECT_GT(last, 0.25f) << "the bar did not show the load's progress";
}

TEST_F(BootSceneTest, ThePageLinksOpenTheirAddressesAndHideWithoutANetwork) {
  boot();
  LogCapture log;
  click("Card/Links/PrivacyPolicy");
  click("Card/Links/TermsOfService");
  EXPECT_TRUE(log.contains(std::string(scenes::kPrivacyPolicyUrl)));
  EXPECT_TRUE(log.contains(std::string(scenes::kTermsOfServiceUrl)));

  // The question was never answered above, so this second boot shows the panel again, now built
  // without a network.
  Device::setNetworkOverride(NetworkReachability::NotReachable);
  boot();
  EXPECT_TRUE(consentShown());
  EXPECT_FALSE(consent("Card/Links").activeSelf());
  Device::setNetworkOverride(std::nullopt);
}

} // namespace
