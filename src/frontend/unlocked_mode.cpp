/*
 * Reacts to the raised event by comparing the level just played with each mode's unlock number. A
 * match is unlocked, put on the panel and remembered in selectedProps and isInfinite, which
 * GoToLevel later reads to pick its target.
 */
#include "frontend/unlocked_mode.h"

#include "core/game_controller_script.h"
#include "core/progress_manager.h"
#include "core/text_format.h"

std::string UnlockedMode::AnnounceText(ModeType mode) {
  return FormatText(
      "You have Unlocked {0} Mode.\nDo you want to continue playing the current mode or try the new one? ",
      {EnumName(mode)});
}

void UnlockedMode::OnEventRaised() {
  GameEventListenerMB::OnEventRaised();
  // The selected level counts from 0 and the unlock numbers from 1, so stored level 4 matches an
  // unlock value of 5.
  const int cleared = ProgressManager::GetSelectedLevel() + 1;
  for (const UnlockingModeProps& p : allModesUnlocking) {
    if (!p.modeUnlockIntValues || p.modeUnlockIntValues->value != cleared) continue;
    if (modeImage) modeImage->sprite = p.modeSprite;
    if (modeUnlockText) modeUnlockText->setText(AnnounceText(p.modeType));
    // If several entries match, each is unlocked but the last one keeps the panel and the jump.
    selectedProps = p;
    ProgressManager::SetLevelUnlock(p.levelIndex);
    ProgressManager::SetModeUnlock(static_cast<int>(p.modeType));
    if (panelCanvas) panelCanvas->setEnabled(true);
    isInfinite = p.modeType == ModeType::InfiniteDrive;
  }
}

void UnlockedMode::GoToLevel() {
  GameControllerScript* gc = gameController.get();
  if (!gc) return;
  if (isInfinite)
    gc->GoToLevel(0, true);
  else if (selectedProps)
    gc->GoToLevel(selectedProps->levelIndex);
}

void UnlockedMode::Close() {
  if (panelCanvas) panelCanvas->setEnabled(false);
}
