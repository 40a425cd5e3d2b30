/*
 * Adds the feedback manager to a holder object and fills its players' effect lists: a haptic
 * first, then sounds from child audio sources. The passenger feedbacks also carry a call back into
 * the manager, whose particle events lead on to the bus's PassengerEnterExitController for the
 * puff. The order matters within a list, because effects are appended one after another.
 */
#include "scenes/prefabs/feedback_registry.h"

#include "platform/audio.h"
#include "platform/feedback.h"
#include "route/mm_all_feedbacks_manager.h"
#include "route/passenger_enter_exit_controller.h"

namespace scenes {

namespace {

// The source sits on a child of the holder, so it shares the holder's lifetime. The result is a
// Ref, because the effects keep it long after this function returns.
engine::Ref<platform::AudioSource> soundSource(engine::GameObject& holder, const char* name) {
  engine::GameObject& g = engine::GameObject::create(name, &holder.transform());
  return engine::Ref<platform::AudioSource>(g.addComponent<platform::AudioSource>());
}

} // namespace

MMAllFeedBacksManager& buildFeedbackRegistry(engine::GameObject& holder) {
  auto& feedbacks = holder.addComponent<MMAllFeedBacksManager>();
  // Pushed before the sounds below, so the haptic is at index 0 of each list.
  for (platform::FeedbackPlayer* p : feedbacks.players()) p->effects.push_back(platform::FeedbackEffect::haptic());
  // Comes after the loop so that the haptic effects already exist when the vibration status is
  // applied.
  feedbacks.updateVibrationStatus();

  const auto chime = soundSource(holder, "CheckpointChime");
  feedbacks.CheckPointFeedback.effects.push_back(
      platform::FeedbackEffect::sound(chime, platform::AudioClips::find("Coin")));
  const auto door = soundSource(holder, "DoorSound");
  feedbacks.BusDoorOpenCloseFeedback.effects.push_back(
      platform::FeedbackEffect::sound(door, platform::AudioClips::find("DoorHiss")));

  // The pump's nozzle going in and out as the refuelling menu opens and closes.
  const auto pump = soundSource(holder, "FuelPumpSound");
  feedbacks.FuelRefillFeedBack.effects.push_back(
      platform::FeedbackEffect::sound(pump, platform::AudioClips::find("DoorHiss")));

  // A passenger stepping in or out: the validator's click and a puff at the bus's door.
  const auto step = soundSource(holder, "StepSound");
  const platform::AudioClipRef click = platform::AudioClips::find("Click");
  // The two puff calls are stored inside the manager's own players, so they hold a Ref and test it
  // before use instead of relying on a plain reference.
  engine::Ref<MMAllFeedBacksManager> self(feedbacks);
  feedbacks.PersonEnterFeedback.effects.push_back(platform::FeedbackEffect::sound(step, click));
  feedbacks.PersonEnterFeedback.effects.push_back(platform::FeedbackEffect::call("EnterPuff", [self] {
    if (self) self->enterParticle();
  }));
  feedbacks.PersonExitFeedback.effects.push_back(platform::FeedbackEffect::sound(step, click));
  feedbacks.PersonExitFeedback.effects.push_back(platform::FeedbackEffect::call("ExitPuff", [self] {
    if (self) self->exitParticle();
  }));
  // The door effects are the bus's own, and the bus is spawned later.
  feedbacks.enterParticleEffect.addListener([] {
    // The instance is looked up on each call and not captured here, so a bus that appears later is
    // found. With no bus present the event passes without a puff.
    if (auto* seats = PassengerEnterExitController::instance.get()) seats->createEnterParticle();
  });
  feedbacks.exitParticleEffect.addListener([] {
    if (auto* seats = PassengerEnterExitController::instance.get()) seats->createExitParticle();
  });
  return feedbacks;
}

} // namespace scenes
