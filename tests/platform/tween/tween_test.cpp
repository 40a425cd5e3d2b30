/*
 * Checks the easing curves, single tweens, sequences and tweens restarted by id, using simulated
 * time. Tweens are started through Tweener, which also finds them by target and counts the active
 * ones; a Tween handle is kept only where a test has to steer one later. After the start,
 * seconds() moves the engine on and the test reads the transform or variable being animated. Waits
 * that should see a tween finished run slightly longer than its duration, so that the last step is
 * surely past the end.
 */
#include <gtest/gtest.h>

#include "platform/tween.h"
#include "support/engine_test.h"

using namespace engine;
using platform::Ease;
using platform::LoopType;
using platform::Tween;
using platform::Tweener;

namespace {

class TweenTest : public testing_support::EngineTest {
protected:
  // A finer step than the timeline tests use, so that mid-tween values can be compared closely.
  TweenTest() : EngineTest(0.01) {}
  Transform& box() { return GameObject::create("box").transform(); }
};

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so it relies on OutElastic being the last value and on there being
  // no gaps. An ease added after it would go untested until this bound is moved.
  for (int e = 0; e <= static_cast<int>(Ease::OutElastic); ++e) {
    EXPECT_NEAR(platform::evaluateEase(static_cast<Ease>(e), 0.0f), 0.0f, 1e-4f) << e;
    EXPECT_NEAR(platform::evaluateEase(static_cast<Ease>(e), 1.0f), 1.0f, 1e-4f) << e;
  }
  EXPECT_NEAR(platform::evaluateEase(Ease::InOutSine, 0.5f), 0.5f, 1e-5f);
  EXPECT_GT(platform::evaluateEase(Ease::OutBack, 0.7f), 1.0f) << "out-back overshoots";
  EXPECT_GT(platform::evaluateEase(Ease::OutSine, 0.5f), 0.5f);
}

TEST_F(TweenTest, MoveReachesItsTargetOnTimeWithItsEase) {
  Transform& t = box();
  bool done = false;
  Tweener::move(t, {10, 0, 0}, 1.0f).setEase(Ease::Linear).onComplete([&] { done = true; });
  seconds(0.5);
  EXPECT_NEAR(t.position().x, 5.0f, 0.15f);
  seconds(0.52);
  EXPECT_FLOAT_EQ(t.position().x, 10.0f);
  EXPECT_TRUE(done);
  // The second move starts from 10, where the first one ended. After its 1 second delay, 1.5
  // seconds is half time, and out-sine gives sin(45°) = 0.71 there, so x is about 17.
  Tweener::move(t, {20, 0, 0}, 1.0f).setEase(Ease::OutSine).setDelay(1.0f);
  seconds(1.5);
  EXPECT_GT(t.position().x, 15.0f) << "out-sine is past half-way at half time";
}

TEST_F(TweenTest, ScaledTweensStandStillWhilePausedUnscaledOnesGoOn) {
  Transform& a = box();
  Transform& b = box();
  Tweener::move(a, {1, 0, 0}, 1.0f);
  Tweener::move(b, {1, 0, 0}, 1.0f).setUnscaled();
  Time::setTimeScale(0);
  seconds(2);
  EXPECT_FLOAT_EQ(a.position().x, 0.0f);
  EXPECT_FLOAT_EQ(b.position().x, 1.0f);
}

TEST_F(TweenTest, YoyoLoopsFromAndRelative) {
  float v = 0;
  Tweener::to([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
      .setEase(Ease::Linear)
      .setLoops(-1, LoopType::Yoyo);
  // One leg takes 0.5 seconds: 0.75 is one and a half legs, half-way back, and 1.25 is two and a
  // half, half-way out again.
  seconds(0.75);
  EXPECT_NEAR(v, 0.5f, 0.05f) << "half-way back";
  seconds(0.5);
  EXPECT_NEAR(v, 0.5f, 0.05f) << "half-way out again";
  Transform& t = box();
  t.setPosition({3, 0, 0});
  // from() swaps the ends: the box jumps to 0 and travels back to 3, where it stood when the tween
  // was made.
  Tweener::move(t, {0, 0, 0}, 1.0f).from();
  EXPECT_FLOAT_EQ(t.position().x, 0.0f) << "from() puts the target at the start at once";
  seconds(1.05);
  EXPECT_FLOAT_EQ(t.position().x, 3.0f);
  // Relative adds to the present position: 3 + 1 = 4, where an absolute move would end at 1.
  Tweener::move(t, {1, 0, 0}, 0.2f).setRelative();
  seconds(0.3);
  EXPECT_FLOAT_EQ(t.position().x, 4.0f);
}

TEST_F(TweenTest, RotationTurnsTheShortWay) {
  Transform& t = box();
  t.setEulerAngles({0, 350, 0});
  Tweener::rotate(t, {0, 10, 0}, 1.0f).setEase(Ease::Linear);
  seconds(0.5);
  const float yaw = t.eulerAngles().y;
  // From 350 to 10 is 20 degrees through 0, so half-way is yaw 0, which may read as just under 360
  // or just over 0. The long way round would be near 180.
  EXPECT_TRUE(yaw > 355.0f || yaw < 5.0f) << yaw;
  seconds(0.6);
  EXPECT_NEAR(t.eulerAngles().y, 10.0f, 0.01f);
}

TEST_F(TweenTest, SequencesRunItemsInOrderWithIntervalsAndLoops) {
  Transform& t = box();
  std::vector<std::string> events;
  auto seq = Tweener::sequence(&t);
  // The items run one after the other: move from 0 to 0.5, the callback at 0.5, a pause until 1.0,
  // then scale until 1.5. An appended tween must wait for its turn instead of starting when it is
  // created. The checks at 0.6 and 1.6 fall in the pause and after the end.
  seq.append(Tweener::move(t, {1, 0, 0}, 0.5f))
      .appendCallback([&] { events.push_back("moved"); })
      .appendInterval(0.5f)
      .append(Tweener::scale(t, {2, 2, 2}, 0.5f))
      .onComplete([&] { events.push_back("done"); });
  seconds(0.6);
  EXPECT_EQ(events, std::vector<std::string>{"moved"});
  EXPECT_FLOAT_EQ(t.localScale().x, 1.0f) << "the interval holds the scale back";
  seconds(1.0);
  EXPECT_EQ(events, (std::vector<std::string>{"moved", "done"}));
  EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);
  int beats = 0;
  Tweener::sequence().appendInterval(0.25f).appendCallback([&] { ++beats; }).setLoops(3);
  // Three loops of 0.25 end at 0.75; the spare time would let an unwanted fourth beat show.
  seconds(1.0);
  EXPECT_EQ(beats, 3);
}

TEST_F(TweenTest, KillCompleteAndDestroyedTargets) {
  Transform& t = box();
  bool completed = false;
  Tweener::move(t, {5, 0, 0}, 1.0f).onComplete([&] { completed = true; });
  Tweener::scale(t, {3, 3, 3}, 1.0f);
  // Completing jumps each tween to its end value and runs its onComplete at once, without a frame.
  // The result is the number of tweens found on the target.
  EXPECT_EQ(Tweener::completeTarget(&t), 2);
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(t.position().x, 5.0f);
  EXPECT_FLOAT_EQ(t.localScale().y, 3.0f);
  Tween moving = Tweener::move(t, {0, 0, 0}, 1.0f);
  seconds(0.2);
  // Only the latest move is left: the two completed tweens no longer count. Killing leaves the box
  // where it is instead of jumping to the end.
  EXPECT_EQ(Tweener::killTarget(&t), 1);
  const float stoppedAt = t.position().x;
  seconds(1);
  EXPECT_FLOAT_EQ(t.position().x, stoppedAt);
  EXPECT_FALSE(moving.isActive());
  Tweener::move(t, {9, 9, 9}, 1.0f);
  destroy(&t.gameObject());
  seconds(1); // must not touch the destroyed transform
  // The count covers all targets, so every tween started above must be gone as well, not just the
  // one on the destroyed box.
  EXPECT_EQ(Tweener::activeCount(), 0);
}

TEST_F(TweenTest, ShakeSettlesBackAndTextTypesOut) {
  Transform& t = box();
  Tweener::shakeScale(t, 0.5f, 0.3f, 10, 90.0f, true);
  seconds(0.2);
  EXPECT_NE(t.localScale(), Vec3(1, 1, 1));
  seconds(0.4);
  // Exact equality on purpose: a shake must not leave a small error in the scale, or repeated
  // shakes would add up.
  EXPECT_EQ(t.localScale(), Vec3(1, 1, 1));
  std::string shown;
  // The text has 13 characters, so typed evenly over 1.3 seconds about 5 show at 0.5. The bounds
  // only ask for a partly typed text.
  Tweener::typeText([&](const std::string& s) { shown = s; }, "Hello, driver", 1.3f);
  seconds(0.5);
  EXPECT_GT(shown.size(), 2u);
  EXPECT_LT(shown.size(), 13u);
  seconds(1.0);
  EXPECT_EQ(shown, "Hello, driver");
}

TEST_F(TweenTest, RewindAndRestart) {
  Transform& t = box();
  Tween tw = Tweener::move(t, {4, 0, 0}, 1.0f).setEase(Ease::Linear);
  seconds(0.5);
  tw.rewind();
  EXPECT_FLOAT_EQ(t.position().x, 0.0f);
  seconds(0.5);
  EXPECT_FLOAT_EQ(t.position().x, 0.0f) << "rewound tweens wait";
  tw.restart();
  seconds(1.05);
  EXPECT_FLOAT_EQ(t.position().x, 4.0f);
  // The handle still works after the tween has finished, and the start value is the remembered 0,
  // not the present 4.
  tw.restart();
  EXPECT_FLOAT_EQ(t.position().x, 0.0f) << "a finished tween restarts from its start";
  seconds(1.05);
  EXPECT_FLOAT_EQ(t.position().x, 4.0f);
}

TEST_F(TweenTest, AuthoredTweensRestartById) {
  auto& panel = GameObject::create("panel");
  auto& msg = GameObject::create("Msg", &panel.transform());
  int built = 0;
  auto& a = msg.addComponent<platform::AuthoredTween>();
  a.id = "Msg1";
  // Run when the tween is restarted, not when the component is added, so it can reset the scale to
  // zero before building a new tween from there.
  a.recipe = [&](platform::AuthoredTween& self) {
    ++built;
    self.transform().setLocalScale({0, 0, 0});
    return Tweener::scale(self.transform(), {1, 1, 1}, 0.3f);
  };
  auto& other = msg.addComponent<platform::AuthoredTween>();
  other.id = "Msg2";
  other.recipe = [&](platform::AuthoredTween&) { return Tween(); };
  // The search starts at `panel` and reaches its child. Only the component with this id restarts,
  // though the other sits on the same object; the result is the number restarted.
  EXPECT_EQ(platform::AuthoredTween::restartById(panel, "Msg1"), 1);
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(a.isPlaying());
  seconds(0.1);
  platform::AuthoredTween::pauseById(panel, "Msg1");
  const float paused = msg.transform().localScale().x;
  seconds(0.5);
  EXPECT_FLOAT_EQ(msg.transform().localScale().x, paused);
  // play() continues the paused tween.
  a.play();
  seconds(0.5);
  EXPECT_FLOAT_EQ(msg.transform().localScale().x, 1.0f);
  EXPECT_EQ(platform::AuthoredTween::restartById(panel, "nope"), 0);
}

} // namespace
