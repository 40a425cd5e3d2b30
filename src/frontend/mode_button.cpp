/*
 * Seeds mode 0 and level 0 when mode 0 has no stored key, then tests this mode and sets its button
 * and lock object to match. The test is not a pure query: each success also writes level unlocks
 * to the stored progress.
 */
#include "frontend/mode_button.h"

#include "core/progress_manager.h"
#include "frontend/level_button.h"

void ModeButton::CheckStatusOfModes() {
  if (!ProgressManager::HasModeUnlockKey(0)) {
    ProgressManager::SetModeUnlock(0);
    ProgressManager::SetLevelUnlock(0);
  }
  const bool unlocked = ModeUnlocked(static_cast<int>(modeType));
  if (modeButton) modeButton->interactable = unlocked;
  if (modeLockObject) modeLockObject->setActive(!unlocked);
}

bool ModeButton::ModeUnlocked(int modeNo) {
  if (ProgressManager::GetModeUnlocked(modeNo)) {
    UnlockLevelsAsModeUnlocks();
    return true;
  }
  // Once the shared level is unlocked the mode's own flag is stored, so later checks succeed at
  // the test above.
  if (levelUnlockValue && ProgressManager::GetLevelUnlocked(levelUnlockValue->value)) {
    UnlockLevelsAsModeUnlocks();
    ProgressManager::SetModeUnlock(modeNo);
    return true;
  }
  return false;
}

void ModeButton::UnlockLevelsAsModeUnlocks() {
  if (!unlockAllAtOnce) {
    ProgressManager::SetLevelUnlock(firstLevelOfMode);
    return;
  }
  for (const auto& ref : levelButtons)
    if (const LevelButton* b = ref.get(); b && b->modeType == modeType)
      ProgressManager::SetLevelUnlock(b->buildIndexOfLevel);
}
