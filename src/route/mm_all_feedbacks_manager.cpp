/*
 * Publishes the registry through instance and passes the vibration setting on to its players. The
 * setting is read only inside updateVibrationStatus, so a change takes effect at the next call.
 */
#include "route/mm_all_feedbacks_manager.h"

#include "platform/preference_store.h"

void MMAllFeedBacksManager::awake() { instance = this; }

// A new player has to be listed here, with the array size raised, or the vibration setting will
// not reach it.
std::array<platform::FeedbackPlayer*, 13> MMAllFeedBacksManager::players() {
  return {&EngineStartFeedback,
          &CheckPointFeedback,
          &TruckHitFeedback,
          &LevelCompleteFeedback,
          &YellowFeedback,
          &BusDoorOpenCloseFeedback,
          &PersonEnterFeedback,
          &PersonExitFeedback,
          &HardBrakeFineForAdultFeedback,
          &HardBrakeFineForChildrenFeedback,
          &FuelRefillFeedBack,
          &AdultScreamFeedBack,
          &ChildrenScreamFeedBack};
}

void MMAllFeedBacksManager::updateVibrationStatus() {
  const bool v = platform::PreferenceStore::instance().getInt("Vibrations", 1) == 1;
  // Empty players are skipped because they have no first effect to switch.
  for (platform::FeedbackPlayer* p : players())
    if (!p->empty()) p->setHapticActive(v);
}
