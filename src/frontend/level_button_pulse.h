#pragma once
// The badge of the level last chosen in its mode: it sits on the level button's first child
// and beats (grows and shrinks) while that child's animator is on. The level button switches
// the animator on for its mode's stored position only; the badge is shown only while it beats.

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/ui.h"

class LevelButtonPulse : public engine::Behaviour {
public:
  static constexpr float kBeatSeconds = 0.45f; // from rest to grown, or back
  static constexpr float kGrownScale = 1.3f;
  static constexpr const char* kGrowBool = "grow";

  engine::Ref<platform::Animator> animator;
  engine::Ref<platform::Image> badge;

  // Gives an animator the badge's two states, "Rest" and "Grown", switched by kGrowBool.
  static void addBeatStates(platform::Animator& animator);

protected:
  void start() override;
  void update() override;

private:
  engine::Vec3 rest_{1, 1, 1};
  float beat_ = 0;
  bool grown_ = false;
  bool wasBeating_ = false;
};
