/*
 * Shows one level's number, tick and lock from the saved progress, and on a click saves the choice
 * and moves the menu on. buildIndexOfLevel keys the completed and unlocked flags, while
 * myScrollVal is the position compared and stored per mode. onEnable() refreshes the locks through
 * UpdateLocks(), so a reopened list shows current progress.
 */
#include "frontend/level_button.h"

#include "core/game_enums.h"
#include "core/pref_keys.h"
#include "core/progress_manager.h"
#include "core/text_format.h"
#include "frontend/main_menu_script.h"
#include "platform/animation.h"

void LevelButton::onEnable() {
  UpdateLocks();
  if (LevelText) LevelText->setText(LevelTextToDisplay);
  // Shown counting from 1: index 0 reads LEVEL 1.
  if (LevelNumber) LevelNumber->setText(FormatText("LEVEL {0}", {std::to_string(buildIndexOfLevel + 1)}));
}

void LevelButton::UpdateLocks() {
  if (tickImage) tickImage->gameObject().setActive(ProgressManager::GetLevelCompleted(buildIndexOfLevel));
  // Written before the lock state is read, so an always open level shows as unlocked in this same
  // pass.
  if (alwaysUnlocked) ProgressManager::SetLevelUnlock(buildIndexOfLevel);
  const bool unlocked = ProgressManager::GetLevelUnlocked(buildIndexOfLevel);
  if (lockImage) lockImage->gameObject().setActive(!unlocked);
  if (theButton) theButton->interactable = unlocked;
  // The highlight animation runs on the level last chosen in this mode.
  if (engine::Transform* first = transform().childCount() > 0 ? transform().child(0) : nullptr)
    if (auto* animator = first->gameObject().getComponent<platform::Animator>())
      animator->setEnabled(myScrollVal == ProgressManager::getSelectedLevelOfMode(modeType));
}

void LevelButton::LevelClicked() {
  if (lockImage && lockImage->gameObject().activeInHierarchy() && lockImage->enabled()) return;
  MainMenuScript* menu = menuScript.get();
  if (menu) menu->selectedLevel = buildIndexOfLevel;
  // Exactly the clicked level's mode is marked, so a flag left by an earlier choice never
  // sends a career level into another mode's scene.
  ProgressManager::SetInfiniteDrive(false);
  ProgressManager::SetMultiplayer(false);
  ProgressManager::SetFreeRoam(false);
  ProgressManager::setSelectedLevelOfMode(modeType, myScrollVal);
  switch (modeType) {
  case ModeType::InfiniteDrive:
    ProgressManager::SetInfiniteDrive(true);
    ProgressManager::SetInfiniteDriveLocation(ModeTracksType);
    break;
  case ModeType::Multiplayer: ProgressManager::SetMultiplayer(true); break;
  case ModeType::FreeRoam: ProgressManager::SetFreeRoam(true); break;
  default: break;
  }
  // Comes last: option 0 saves menu->selectedLevel and opens vehicle selection.
  if (menu) menu->levelScreenOption(0);
}
