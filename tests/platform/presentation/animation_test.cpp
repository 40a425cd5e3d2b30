// Animator states and parameters, clip animations and particle systems.

#include "platform/animation.h"
#include "platform/rendering.h"
#include "presentation_fixture.h"

namespace {

using engine::GameObject;
using platform::Animator;
using presentation_test::NullPresentationTest;

class Animation : public NullPresentationTest {
protected:
  Animator& gearbox() {
    GameObject& go = GameObject::create("Lever");
    auto& a = go.addComponent<Animator>();
    // The first state added is the one the animator starts in; the tests expect Neutral before any
    // call to play().
    a.addState("Neutral");
    // The only state here given a pose of its own, 0.2 m along z. Going back to Neutral therefore
    // has to bring the lever back to 0.
    a.addState("First", {{0, 0, 0.2f}, {0, 0, 0}, {1, 1, 1}}, 0.1f);
    a.addState("Reverse");
    a.addState("Wave");
    a.addTransition({"", "First", "", "", true, "GearNumber", 1});
    a.addTransition({"", "Reverse", "", "", true, "GearNumber", -1});
    a.addTransition({"", "Wave", "Hello"});
    // Done is a bool and keeps its value, unlike the Hello trigger, which is used up by the
    // transition it causes.
    a.addTransition({"Wave", "Neutral", "", "Done", true});
    return a;
  }
};

TEST_F(Animation, StatesFollowPlayTriggersBoolsAndInts) {
  Animator& a = gearbox();
  EXPECT_EQ(a.currentState(), "Neutral");
  a.setInteger("GearNumber", 1);
  // Parameters are only stored when set; the transition they allow is taken during a frame.
  frames(1);
  EXPECT_EQ(a.currentState(), "First");
  EXPECT_EQ(a.getInteger("GearNumber"), 1);
  a.setInteger("GearNumber", -1);
  frames(1);
  EXPECT_EQ(a.currentState(), "Reverse");
  // Clears the gear before the wave. Left at -1, it would still satisfy the transition to Reverse
  // and could pull the animator out of Wave or Neutral.
  a.setInteger("GearNumber", 0);
  a.setTrigger("Hello");
  frames(1);
  EXPECT_EQ(a.currentState(), "Wave");
  EXPECT_FALSE(a.isTriggerSet("Hello")); // used up
  a.setBool("Done", true);
  frames(1);
  EXPECT_EQ(a.currentState(), "Neutral");
  a.play("Reverse");
  // play() switches at once, with no frame in between.
  EXPECT_TRUE(a.isInState("Reverse"));
  a.setFloat("Speed", 2.5f);
  EXPECT_FLOAT_EQ(a.getFloat("Speed"), 2.5f);
}

TEST_F(Animation, DisabledAnimatorHoldsItsStateAndUnknownStatesAreLogged) {
  Animator& a = gearbox();
  a.setEnabled(false);
  // The value is kept while the animator is disabled, so the move to First happens in the first
  // frame after it is enabled again.
  a.setInteger("GearNumber", 1);
  frames(2);
  EXPECT_EQ(a.currentState(), "Neutral");
  a.setEnabled(true);
  frames(1);
  EXPECT_EQ(a.currentState(), "First");
  engine::LogCapture log;
  a.play("Fifth");
  // A failed play() leaves the current state alone.
  EXPECT_EQ(a.currentState(), "First");
  EXPECT_TRUE(log.contains("no state 'Fifth'"));
}

TEST_F(Animation, StatePoseEasesOntoTheObject) {
  Animator& a = gearbox();
  frames(1);
  // GearNumber was never set here, so no gear transition overrides the state chosen by play().
  a.play("First");
  seconds(0.3);
  EXPECT_NEAR(a.transform().localPosition().z, 0.2f, 1e-4f);
  a.play("Neutral");
  seconds(0.5);
  EXPECT_NEAR(a.transform().localPosition().z, 0.0f, 1e-4f);
}

TEST_F(Animation, ClipPlaysStopsAndReportsPlaying) {
  GameObject& go = GameObject::create("Sign");
  auto& anim = go.addComponent<platform::Animation>();
  // Rise lasts 1 s and runs once. Spin lasts 0.5 s and loops, so it is still playing after 2 s,
  // four times its length.
  anim.addClip("Rise", {1.0f, false, [](engine::Transform& t, float s) { t.setLocalPosition({0, s, 0}); }});
  anim.addClip("Spin", {0.5f, true, [](engine::Transform& t, float s) { t.setLocalEulerAngles({0, s * 720, 0}); }});
  EXPECT_TRUE(anim.play("Rise"));
  seconds(0.5);
  EXPECT_TRUE(anim.isPlaying("Rise"));
  // Brings the total to 1.1 s, just past the end of Rise.
  seconds(0.6);
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_FLOAT_EQ(go.transform().localPosition().y, 1.0f); // ends on its last pose
  anim.play("Spin");
  seconds(2);
  EXPECT_TRUE(anim.isPlaying());
  anim.stop();
  EXPECT_FALSE(anim.isPlaying());
  engine::LogCapture log;
  EXPECT_FALSE(anim.play("Jump"));
  EXPECT_TRUE(log.contains("no clip 'Jump'"));
}

TEST_F(Animation, ParticlesPlayEmitStopAndRestart) {
  GameObject& go = GameObject::create("Smoke");
  auto& p = go.addComponent<platform::ParticleSystem>();
  p.emissionRate = 50;
  p.startLifetime = 0.5f;
  p.duration = 1;
  frames(1);
  EXPECT_TRUE(p.isPlaying()); // plays on awake
  seconds(0.4);
  // 50 per second for 0.4 s gives 20, and none has reached its 0.5 s lifetime yet. The margin of 2
  // allows for where the frames fall.
  EXPECT_NEAR(p.particleCount(), 20, 2);
  p.stop();
  EXPECT_FALSE(p.isPlaying());
  // Longer than one lifetime, so even a particle born just before stop() is gone.
  seconds(0.6);
  EXPECT_EQ(p.particleCount(), 0); // the live ones die out
  // emit() works on a stopped system, and restart() then clears these five before playing again.
  p.emit(5);
  EXPECT_EQ(p.particleCount(), 5);
  p.restart();
  EXPECT_TRUE(p.isPlaying());
  EXPECT_EQ(p.particleCount(), 0);
  p.loop = false;
  // One cycle lasts 1 s, so without looping the system has stopped by itself by now.
  seconds(1.2);
  EXPECT_FALSE(p.isPlaying()); // one cycle only
  // Time standing still freezes them.
  p.play();
  seconds(0.2);
  const int count = p.particleCount();
  engine::Time::setTimeScale(0);
  frames(5);
  EXPECT_EQ(p.particleCount(), count);
  // The time scale is global, so leaving it at 0 would freeze whatever runs next in this process.
  engine::Time::setTimeScale(1);
}

} // namespace
