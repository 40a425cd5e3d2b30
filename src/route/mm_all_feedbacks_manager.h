#pragma once
// The gameplay feedback registry. Until the platform's feedback players exist, each feedback
// is a response: playing the feedback invokes it. The thirteen feedbacks and their haptics
// come with the passenger messages work; only those the level flow plays are here.

#include "platform/engine.h"

class MMAllFeedBacksManager : public engine::Behaviour {
public:
  static inline engine::Ref<MMAllFeedBacksManager> instance;

  engine::Response LevelCompleteFeedback;
  engine::Response CheckPointFeedback;
  engine::Response YellowFeedback;
  engine::Response BusDoorOpenCloseFeedback;
  engine::Response PersonEnterFeedback;
  engine::Response PersonExitFeedback;
  engine::Response HardBrakeFineForAdultFeedback;
  engine::Response HardBrakeFineForChildrenFeedback;

  // Re-reads the vibration setting for the feedbacks' haptics (logged for now).
  void updateVibrationStatus();

protected:
  void awake() override;
};
