#pragma once
// The player vehicle's indicators, headlights and horn. For now the operations only log; the
// lights, sounds and dashboard icons come with the bus controls work.

#include "platform/engine.h"

class LightController : public engine::Behaviour {
public:
  // The player's indicator state.
  enum class IndState { LeftInd = 0, RightInd = 1, DoubleInd = 2, None = 3 };

  // Dashboard icons (left arrow, right arrow, hazard, headlights), handed over by the level flow.
  engine::Ref<engine::GameObject> LeftIndImage;
  engine::Ref<engine::GameObject> RightIndImage;
  engine::Ref<engine::GameObject> DoubleIndImage;
  engine::Ref<engine::GameObject> FullLightsImage;

  void leftIndOn();
  void rightIndOn();
  void doubleIndicators();
  void frontLightsToggle();
  void playReverseSound();
  void playBrakeSound();
  void playHornSound();
};
