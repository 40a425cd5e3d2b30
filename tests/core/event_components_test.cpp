/*
 * Builds small scenes of buttons, a trigger zone and a speaker, drives them as a player's input or
 * movement would, and counts how often their listeners run. Clicks and pointer events are checked
 * straight after the call. Trigger contacts and the delayed sound show up only as frames pass, so
 * those tests step the engine before they read their counters.
 */
#include <gtest/gtest.h>

#include "core/event_components.h"
#include "route/feed_back_manager_open_world.h"
#include "support/engine_test.h"

using namespace engine;

namespace {

class EventComponentsTest : public testing_support::EngineTest {};

TEST_F(EventComponentsTest, ButtonClickFeedbackPlaysOncePerClickHoweverOftenItIsEnabled) {
  auto& registry = GameObject::create("Feedbacks").addComponent<FeedBackManagerOpenWorld>();
  int clicks = 0;
  registry.UIButtonClick.addListener([&] { ++clicks; });
  auto& go = GameObject::create("Button");
  auto& button = go.addComponent<platform::Button>();
  auto& feedback = go.addComponent<ButtonClickGameEvent>();
  // If enabling added a listener that disabling did not remove, three rounds on top of the first
  // enabling would leave four, and one click would count 4.
  for (int i = 0; i < 3; ++i) {
    feedback.setEnabled(false);
    feedback.setEnabled(true);
  }
  button.click();
  EXPECT_EQ(clicks, 1);
  feedback.setEnabled(false);
  button.click();
  EXPECT_EQ(clicks, 1) << "no feedback while disabled";
}

TEST_F(EventComponentsTest, PressAndReleaseResponsesRunOncePerPointerEvent) {
  auto& b = GameObject::create("Pedal").addComponent<EventTriggButton>();
  int downs = 0, ups = 0;
  b.onDown.addListener([&] { ++downs; });
  b.onUp.addListener([&] { ++ups; });
  b.pointerDown({10, 10});
  EXPECT_TRUE(b.pressed()) << "the ordinary press handling runs too";
  b.pointerUp({10, 10}, true);
  b.pointerDown({10, 10});
  // This release lands far from the press and passes false, yet it still has to count, which
  // brings ups to 2.
  b.pointerUp({500, 500}, false);
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 2);
}

TEST_F(EventComponentsTest, PlayerTriggerAnswersOnlyThePlayer) {
  auto& zone = GameObject::create("Zone");
  zone.addComponent<BoxCollider>(Vec3(4, 4, 4)).setTrigger(true);
  auto& t = zone.addComponent<OnPlayerTriggerEvent>();
  int enters = 0, exits = 0;
  t.onEnterTrigger.addListener([&] { ++enters; });
  t.onExitTrigger.addListener([&] { ++exits; });
  auto mover = [](const char* tag, float x) -> Rigidbody& {
    auto& g = GameObject::create(tag);
    g.setTag(tag);
    g.transform().setPosition({x, 0, 0});
    g.addComponent<BoxCollider>(Vec3(1, 1, 1));
    auto& rb = g.addComponent<Rigidbody>();
    rb.setKinematic(true);
    return rb;
  };
  Rigidbody& player = mover("Player", -10);
  Rigidbody& other = mover("Traffic", -10);
  // x runs from -10 to 10 in steps of 0.5, less than the width of either box, so a mover cannot
  // jump across the zone between two frames.
  for (int i = 0; i <= 40; ++i) {
    const Vec3 p(-10.0f + static_cast<float>(i) * 0.5f, 0, 0);
    player.transform().setPosition(p);
    // The 0.2 offset takes the other body through the zone in the same frames, so enters staying
    // at 1 shows that its tag was ignored.
    other.transform().setPosition(p + Vec3(0, 0, 0.2f));
    frames(1);
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  t.ShouldInvoke = false;
  // The player goes back the same way with ShouldInvoke off, so a second entry would show as 2.
  for (int i = 40; i >= 0; --i) {
    player.transform().setPosition({-10.0f + static_cast<float>(i) * 0.5f, 0, 0});
    frames(1);
  }
  EXPECT_EQ(enters, 1);
}

TEST_F(EventComponentsTest, OneShotSoundPlaysADelayAfterTheRaise) {
  auto channel = std::make_shared<GameEvent>("onLevelClearEvent");
  auto& go = GameObject::create("Speaker");
  go.setActive(false);
  auto& source = go.addComponent<platform::AudioSource>();
  auto& l = go.addComponent<AudioPlayGameEventListener>();
  // The channel is assigned while the object is inactive, so the first enabling already finds it.
  l.listener.Event_ = channel;
  l.oneShotClip = platform::AudioClips::find("Success");
  l.delayTime = 0.5f;
  go.setActive(true);
  ASSERT_TRUE(l.oneShotClip);
  channel->Raise();
  frames(1);
  EXPECT_EQ(source.oneShotCount(), 0);
  // 0.6 s passes the 0.5 s delay, while the check one frame after the raise still read 0.
  seconds(0.6);
  EXPECT_EQ(source.oneShotCount(), 1);
}

} // namespace
