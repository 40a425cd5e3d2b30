#pragma once
// The free-roam and menu feedback registry. The event components play UIButtonClick on every
// button that raises an event channel; the other players are played by designer wiring.

#include "platform/engine.h"
#include "platform/feedback.h"

class FeedBackManagerOpenWorld : public engine::Behaviour {
public:
  static inline engine::Ref<FeedBackManagerOpenWorld> instance;

  platform::FeedbackPlayer OnGearChange;
  platform::FeedbackPlayer OnReached;
  platform::FeedbackPlayer OnCheckPointGet;
  platform::FeedbackPlayer OnEngineStarted;
  platform::FeedbackPlayer onPhysicsModeChange;
  platform::FeedbackPlayer OnTreasureGet;
  platform::FeedbackPlayer OnSpeedCheckPoint;
  platform::FeedbackPlayer OnOWMCheckpointDest;
  platform::FeedbackPlayer OnOWMTreasureHunt;
  platform::FeedbackPlayer UIButtonClick;
  platform::FeedbackPlayer OnRulesSuccess;
  platform::FeedbackPlayer OnRulesFailed;

protected:
  void awake() override { instance = *this; }
};
