#pragma once
// The gameplay feedback registry: the feedback players the level flow, the route and the
// driving systems play at named moments. A player without effects plays nothing. The first
// effect of each player is its haptic one, switched by the "Vibrations" setting.

#include <array>

#include "platform/engine.h"
#include "platform/feedback.h"

class MMAllFeedBacksManager : public engine::Behaviour {
public:
  static inline engine::Ref<MMAllFeedBacksManager> instance;

  platform::FeedbackPlayer EngineStartFeedback;
  platform::FeedbackPlayer CheckPointFeedback;
  platform::FeedbackPlayer TruckHitFeedback;
  platform::FeedbackPlayer LevelCompleteFeedback;
  platform::FeedbackPlayer YellowFeedback;
  platform::FeedbackPlayer BusDoorOpenCloseFeedback;
  platform::FeedbackPlayer PersonEnterFeedback;
  platform::FeedbackPlayer PersonExitFeedback;
  platform::FeedbackPlayer HardBrakeFineForAdultFeedback;
  platform::FeedbackPlayer HardBrakeFineForChildrenFeedback;
  platform::FeedbackPlayer FuelRefillFeedBack;
  platform::FeedbackPlayer AdultScreamFeedBack;
  platform::FeedbackPlayer ChildrenScreamFeedBack;

  // The passenger door effects (wired by the scene to the bus's enter and exit particles).
  engine::Response enterParticleEffect;
  engine::Response exitParticleEffect;
  void enterParticle() { enterParticleEffect.invoke(); }
  void exitParticle() { exitParticleEffect.invoke(); }

  // Makes the first (haptic) effect of every player active when "Vibrations" (default 1) is 1
  // and inactive otherwise.
  void updateVibrationStatus();

  // The thirteen players, in the order above.
  std::array<platform::FeedbackPlayer*, 13> players();

protected:
  void awake() override;
};
