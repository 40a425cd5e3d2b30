/*
 * Checks how a raise travels from a channel to its listeners: in which order, how often, and what
 * happens when a listener leaves during the raise or waits before reacting. Most tests use
 * listen() to put labelled components on a channel, raise it, and compare the labels gathered in
 * calls. The last tests cover a delayed response that needs no channel and the text formatter
 * behind numbered messages.
 */
#include <gtest/gtest.h>

#include "core/game_event.h"
#include "core/text_format.h"
#include "support/engine_test.h"

namespace {

using testing_support::EngineTest;

class GameEventTest : public EngineTest {
protected:
  // A listener component on its own object that records its label on every raise.
  GameEventListenerResponse& listen(const GameEventRef& channel, const std::string& label) {
    auto& go = engine::GameObject::create(label);
    // Enabling is what registers a listener, so the object stays inactive until Event_ is set.
    // Filled in on an active object, the component would be enabled before it had a channel.
    go.setActive(false);
    auto& l = go.addComponent<GameEventListenerResponse>();
    l.listener.Event_ = channel;
    // The label is copied into the closure, because the response outlives this call and the
    // argument is often a temporary string.
    l.toInvokeOnRaise.addListener([this, label] { calls.push_back(label); });
    go.setActive(true);
    return l;
  }
  std::vector<std::string> calls;
};

TEST_F(GameEventTest, ListenersAreCalledLastRegisteredFirst) {
  auto channel = std::make_shared<GameEvent>("onLevelClearEvent");
  listen(channel, "A");
  listen(channel, "B");
  listen(channel, "C");
  channel->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(GameEventTest, AListenerThatDisablesItselfDoesNotStopTheOthers) {
  auto channel = std::make_shared<GameEvent>();
  listen(channel, "A");
  listen(channel, "B");
  auto& c = listen(channel, "C");
  // C was registered last and so is called first, which makes it leave the channel while B and A
  // are still waiting for their turn. Both must be reached in this raise, and the next raise must
  // skip C.
  c.toInvokeOnRaise.addListener([&c] { c.setEnabled(false); });
  channel->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "B", "A"}));
  calls.clear();
  channel->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));
}

TEST_F(GameEventTest, RegistrationFollowsEnablingAndDestroying) {
  auto channel = std::make_shared<GameEvent>();
  auto& a = listen(channel, "A");
  EXPECT_EQ(channel->ListenerCount(), 1);
  a.gameObject().setActive(false);
  EXPECT_EQ(channel->ListenerCount(), 0);
  a.gameObject().setActive(true);
  a.gameObject().setActive(false);
  a.gameObject().setActive(true);
  channel->Raise();
  EXPECT_EQ(calls, std::vector<std::string>{"A"}) << "re-enabling does not register twice";
  engine::destroy(&a.gameObject());
  // The count is read after a frame has run, so a destruction that is put off until the frame's
  // end has taken place.
  frames(1);
  EXPECT_EQ(channel->ListenerCount(), 0);
  channel->Raise(); // nothing left: no call, no crash
  // A record registered twice is called twice; unregistering an unknown record is ignored.
  GameEventListener record;
  int n = 0;
  record.Event_ = channel;
  record.eventRaise.addListener([&] { ++n; });
  record.RegisterSelf();
  record.RegisterSelf();
  channel->Raise();
  EXPECT_EQ(n, 2);
  GameEventListener stranger;
  // The stranger was never registered and has no Event_, so these two calls cover an unknown
  // record and a record without a channel. The two entries of record must survive both.
  channel->UnregisterListener(&stranger);
  stranger.UnregisterSelf();
  EXPECT_EQ(channel->ListenerCount(), 2);
}

TEST_F(GameEventTest, DelayedReactionsWaitOnScaledTimeAndDebugLogs) {
  auto channel = std::make_shared<GameEvent>("onCarInstantiated");
  auto& a = listen(channel, "Arrow");
  a.delay = true;
  a.delayTime = 1.0f;
  a.debug = true;
  engine::LogCapture log;
  channel->Raise();
  EXPECT_TRUE(log.containsExact("Event_onCarInstantiated_Raised_on_Arrow", engine::LogLevel::Info));
  // The frames of these two seconds still run, but scaled time stands still, so the 1 s delay does
  // not advance and nothing is recorded.
  engine::Time::setTimeScale(0);
  seconds(2);
  EXPECT_TRUE(calls.empty());
  engine::Time::setTimeScale(1);
  seconds(1.05);
  EXPECT_EQ(calls, std::vector<std::string>{"Arrow"});
}

TEST_F(GameEventTest, TypedChannelCarriesItsValueDuringTheRaise) {
  auto channel = std::make_shared<GameEventVObject>();
  auto& car = engine::GameObject::create("Bus");
  std::string seen;
  auto& l = listen(channel, "Camera");
  // The response takes no argument and reads toAssign from the channel while it runs, so the value
  // has to be set before Raise.
  l.toInvokeOnRaise.addListener([&] { seen = channel->toAssign->name(); });
  channel->toAssign = car;
  channel->Raise();
  EXPECT_EQ(seen, "Bus");
}

TEST_F(GameEventTest, DelayedResponsePlayRunsItsResponseLater) {
  auto& d = engine::GameObject::create("d").addComponent<DelayedResponsePlay>();
  int n = 0;
  d.toPlay.addListener([&] { ++n; });
  d.PlayEventDelay(0.5f);
  // 0.4 s and then 0.2 s more lie on either side of the 0.5 s delay. PlayNow below needs no frame
  // at all.
  seconds(0.4);
  EXPECT_EQ(n, 0);
  seconds(0.2);
  EXPECT_EQ(n, 1);
  d.PlayNow();
  EXPECT_EQ(n, 2);
}

TEST(TextFormatTest, FillsNumberedMarkers) {
  EXPECT_EQ(FormatText("Event_{0}_Raised_on_{1}", {"a", "b"}), "Event_a_Raised_on_b");
  EXPECT_EQ(FormatText("{1}{0}{1}", {"x", "y"}), "yxy");
  // With one argument, {2} has no value, {x} is not a number and the last brace is never closed.
  // All three stay in the text as written.
  EXPECT_EQ(FormatText("left {2} and {x} and {", {"a"}), "left {2} and {x} and {");
}

} // namespace
