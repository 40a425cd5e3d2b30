/*
 * Toggles the animator's grow flag about every 0.45 s while the animator is active, and restores
 * the rest scale once when it stops. start() must record that scale before the first beat.
 */
#include "frontend/level_button_pulse.h"

void LevelButtonPulse::addBeatStates(platform::Animator& a) {
  a.addState("Rest", {}, kBeatSeconds);
  platform::AnimationPose grown;
  grown.scale = {kGrownScale, kGrownScale, 1};
  a.addState("Grown", grown, kBeatSeconds);
  a.addTransition({"Rest", "Grown", "", kGrowBool, true});
  a.addTransition({"Grown", "Rest", "", kGrowBool, false});
}

void LevelButtonPulse::start() { rest_ = transform().localScale(); }

void LevelButtonPulse::update() {
  platform::Animator* a = animator.get();
  const bool beating = a && a->isActiveAndEnabled();
  if (badge && badge->enabled() != beating) badge->setEnabled(beating);
  if (!beating) {
    if (wasBeating_) { // stopped mid-beat: back to rest for the next time it beats
      wasBeating_ = false;
      beat_ = 0;
      grown_ = false;
      // Undoes a scale left part way by the animation.
      transform().setLocalScale(rest_);
      if (a) {
        a->setBool(kGrowBool, false);
        a->play("Rest");
      }
    }
    return;
  }
  wasBeating_ = true;
  beat_ += engine::Time::deltaTime();
  if (beat_ < kBeatSeconds) return;
  // Keeps the overshoot so beats do not drift: 0.47 s leaves 0.02 s for the next.
  beat_ -= kBeatSeconds;
  grown_ = !grown_;
  a->setBool(kGrowBool, grown_);
}
