#include "route/mm_all_feedbacks_manager.h"

void MMAllFeedBacksManager::awake() { instance = this; }

void MMAllFeedBacksManager::updateVibrationStatus() {
  engine::Log::info("MMAllFeedBacksManager.updateVibrationStatus");
}
