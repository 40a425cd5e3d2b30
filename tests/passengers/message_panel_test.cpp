// The message panel: info and fine messages, a newer one replacing a pending one, the H key,
// and the feedback players' haptic switch.

#include <string>

#include "passengers/passenger_fixture.h"
#include "platform/feedback.h"
#include "platform/preference_store.h"
#include "route/mm_all_feedbacks_manager.h"

namespace {

using passengers_test::PassengersTest;

// Drives the message panel on the simulated clock and reads back its text, its colour and its
// counts of shows, hides and fines. The two numbers passed with a message are the wait before it
// appears and the time it then stays, so a test steps the clock to just before and just after each
// moment. A new message takes the place of whatever the panel still had pending. The last two
// tests leave the panel and build their own feedback manager and sound pool.
TEST_F(PassengersTest, AnInfoMessageShowsWhiteAfterItsDelayAndHidesLater) {
  messages->ShowInfoMessage("Drive safely", 1.0f, 3.0f);
  seconds(0.9);
  EXPECT_EQ(messages->shownCount, 0);
  seconds(0.2);
  EXPECT_EQ(messages->shownCount, 1);
  EXPECT_EQ(messages->Msgtext->text, "Drive safely");
  EXPECT_EQ(messages->Msgtext->color, platform::colors::white);
  // The clock stands at 1.1 s here. The hide falls at 1.0 + 3.0 = 4.0 s, so it is still due at 3.9
  // s and done at 4.2 s.
  seconds(2.8);
  EXPECT_EQ(messages->hiddenCount, 0);
  seconds(0.3);
  EXPECT_EQ(messages->hiddenCount, 1);
  EXPECT_EQ(messages->finesCount, 0);
}

TEST_F(PassengersTest, AFineMessageReplacesAPendingInfoMessage) {
  messages->ShowInfoMessage("You are getting out of time.", 1.0f, 4.0f);
  seconds(0.5);
  messages->ShowFineMessage("Hard Bake Fine: -200pts", 1.0f, 2.5f);
  // The fine shows at 1.5 s and hides at 4.0 s. Ten seconds would also cover the info message's
  // own show at 1.0 s, so counts of one prove it was dropped.
  seconds(10);
  EXPECT_EQ(messages->shownCount, 1) << "the earlier message is never shown";
  EXPECT_EQ(messages->hiddenCount, 1);
  EXPECT_EQ(messages->Msgtext->text, "Hard Bake Fine: -200pts");
  EXPECT_EQ(messages->Msgtext->color, platform::colors::red);
  EXPECT_EQ(messages->finesCount, 1);
}

TEST_F(PassengersTest, AnEmptyInfoMessageIsIgnoredButAnEmptyFineIsShown) {
  messages->ShowInfoMessage("Keep going", 0.0f, 5.0f);
  seconds(0.1);
  messages->ShowInfoMessage("", 0.0f, 1.0f);
  // Had the empty message been taken, its hide would have come at about 1.1 s. The first message's
  // hide is due at 5 s, so at 2.1 s the count must still be 0.
  seconds(2);
  EXPECT_EQ(messages->Msgtext->text, "Keep going");
  EXPECT_EQ(messages->hiddenCount, 0) << "the ignored message did not replace the pending hide";
  messages->ShowFineMessage("", 0.0f, 1.0f);
  seconds(0.1);
  EXPECT_EQ(messages->Msgtext->text, "");
  EXPECT_EQ(messages->finesCount, 1);
}

TEST_F(PassengersTest, TheHKeyShowsAFineAndChangesNoPoints) {
  engine::Input::setKey(engine::KeyCode::H, true);
  frames(1);
  engine::Input::setKey(engine::KeyCode::H, false);
  frames(1);
  EXPECT_EQ(messages->Msgtext->text, "Fine: -100pts");
  EXPECT_EQ(messages->Msgtext->color, platform::colors::red);
  EXPECT_EQ(messages->finesCount, 1);
  // The 500 comes from the fixture. The key shows the text of a fine but takes nothing off the
  // points.
  EXPECT_EQ(points->myPoints, 500);
  seconds(2.6);
  EXPECT_EQ(messages->hiddenCount, 1);
}

TEST_F(PassengersTest, TheCloseButtonHidesNowAndCancelsThePendingHide) {
  messages->ShowInfoMessage("Refuel done", 0.0f, 3.0f);
  seconds(0.1);
  messages->CloseButton();
  EXPECT_EQ(messages->hiddenCount, 1);
  // Runs past the hide that was due at 3 s, which would raise the count to 2 if it were still
  // pending.
  seconds(5);
  EXPECT_EQ(messages->hiddenCount, 1);
}

TEST_F(PassengersTest, TheVibrationSettingSwitchesTheFirstEffectOfEachPlayer) {
  auto& fb = engine::GameObject::create("Feedbacks").addComponent<MMAllFeedBacksManager>();
  int sounds = 0;
  // The haptic effect goes in as the first one because that is the position the vibration setting
  // switches.
  fb.CheckPointFeedback.effects.push_back(platform::FeedbackEffect::haptic());
  fb.CheckPointFeedback.addListener([&] { ++sounds; });
  platform::PreferenceStore::instance().setInt("Vibrations", 0);
  fb.updateVibrationStatus();
  EXPECT_FALSE(fb.CheckPointFeedback.hapticActive());
  // The pulse count is shared by the players, so the checks compare against a starting value and
  // not against zero.
  int pulses = platform::FeedbackPlayer::hapticPulses();
  fb.CheckPointFeedback.play();
  EXPECT_EQ(platform::FeedbackPlayer::hapticPulses(), pulses);
  EXPECT_EQ(sounds, 1);
  platform::PreferenceStore::instance().setInt("Vibrations", 1);
  fb.updateVibrationStatus();
  EXPECT_TRUE(fb.CheckPointFeedback.hapticActive());
  fb.CheckPointFeedback.play();
  EXPECT_EQ(platform::FeedbackPlayer::hapticPulses(), pulses + 1);
  EXPECT_EQ(sounds, 2);
  EXPECT_TRUE(fb.TruckHitFeedback.empty());
}

TEST_F(PassengersTest, ThePooledSoundPlayerReusesAFreedSource) {
  auto& pool = engine::GameObject::create("Sounds").addComponent<platform::PooledSoundPlayer>();
  const platform::AudioClipRef chime = platform::AudioClips::find("Chime");
  platform::AudioSource* a = pool.play(chime);
  platform::AudioSource* b = pool.play(chime);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b) << "a playing source is not taken";
  EXPECT_TRUE(a->isPlaying());
  pool.stop(a);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(pool.play(chime), a);
  // Three plays needed two sources, because the third took the one that was stopped.
  EXPECT_EQ(pool.poolSize(), 2);
  EXPECT_EQ(pool.play(nullptr), nullptr);
}

} // namespace
