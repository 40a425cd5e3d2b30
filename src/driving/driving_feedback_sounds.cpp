/*
 * Gives its own object two audio sources and ties their playback to the feedback events.
 */
#include "driving/driving_feedback_sounds.h"

#include "core/progress_manager.h"
#include "platform/audio.h"
#include "route/mm_all_feedbacks_manager.h"

void DrivingFeedbackSounds::start() {
  MMAllFeedBacksManager* feedbacks = MMAllFeedBacksManager::instance.get();
  if (!feedbacks) return;
  auto sound = [this](const char* clip) {
    auto& source = gameObject().addComponent<platform::AudioSource>();
    source.clip = platform::AudioClips::find(clip);
    engine::Ref<platform::AudioSource> ref(source);
    // The sound setting is read at each event, so a later change applies.
    return [ref] {
      if (ref && ProgressManager::GetSound()) ref->play();
    };
  };
  // Both hard-brake fines share this one source.
  auto cry = sound("Fail");
  feedbacks->HardBrakeFineForAdultFeedback.addListener(cry);
  feedbacks->HardBrakeFineForChildrenFeedback.addListener(cry);
  feedbacks->YellowFeedback.addListener(sound("Click"));
}
