#include "frontend/mode_selection.h"

#include "core/progress_manager.h"
#include "frontend/level_button.h"
#include "frontend/main_menu_script.h"

void ModeSelection::start() {
  CheckStatusOfModes();
  UpdateTextOfButtons();
}

void ModeSelection::OnEventRaised() {
  GameEventListenerMB::OnEventRaised();
  CheckStatusOfModes();
  UpdateTextOfButtons();
}

void ModeSelection::ModeButtonClick(int ModeIndex) {
  if (CampaignModePanel) CampaignModePanel->setActive(true);
  if (ModeIndex != -1) openSpecificLevels(ModeIndex);
  if (menuScript) menuScript->buttonClick();
}

void ModeSelection::openSpecificLevels(int ModeIndex) {
  for (std::size_t i = 0; i < ModesButtons.size(); ++i)
    if (engine::GameObject* levels = ModesButtons[i].modeLevelsObjects.get())
      levels->setActive(static_cast<int>(i) == ModeIndex);
}

void ModeSelection::BackButtonFunction() {
  if (CampaignModePanel) CampaignModePanel->setActive(false);
}

void ModeSelection::PlayButtonFunction() {
  if (menuScript) menuScript->levelScreenOption(0);
}

// The stored flag is the mode's own number, so a mode hidden from the bar (its play not built)
// does not shift the flags of the modes after it.
bool ModeSelection::ModeUnlocked(int modeNo) {
  if (modeNo < 0 || modeNo >= static_cast<int>(ModesButtons.size())) return false;
  const ModeOpt& m = ModesButtons[static_cast<std::size_t>(modeNo)];
  const int flag = static_cast<int>(m.modeType);
  if (ProgressManager::GetModeUnlocked(flag)) {
    UnlockLevelsAsModeUnlocks(modeNo);
    return true;
  }
  if (ProgressManager::GetLevelUnlocked(m.levelUnlockValue)) {
    UnlockLevelsAsModeUnlocks(modeNo);
    ProgressManager::SetModeUnlock(flag);
    return true;
  }
  return false;
}

// Rewritten on every check, so a level added to an unlocked mode later is unlocked too.
void ModeSelection::UnlockLevelsAsModeUnlocks(int modeNo) {
  const ModeOpt& m = ModesButtons[static_cast<std::size_t>(modeNo)];
  if (!m.unlockAllAtOnce) {
    ProgressManager::SetLevelUnlock(m.firstLevelOfMode);
    return;
  }
  // Each button's own level number: with every mode shown it is the button's position among all
  // the screen's level buttons, and it stays right when a mode is hidden.
  for (const auto& ref : levelButtons)
    if (const LevelButton* b = ref.get(); b && b->modeType == m.modeType)
      ProgressManager::SetLevelUnlock(b->buildIndexOfLevel);
}

void ModeSelection::CheckStatusOfModes() {
  if (!ProgressManager::HasModeUnlockKey(0)) {
    ProgressManager::SetModeUnlock(0);
    ProgressManager::SetLevelUnlock(0);
  }
  for (std::size_t i = 0; i < ModesButtons.size(); ++i) {
    const bool unlocked = ModeUnlocked(static_cast<int>(i));
    ModeOpt& m = ModesButtons[i];
    if (m.ModeButton) m.ModeButton->interactable = unlocked;
    if (m.modeLockObject) m.modeLockObject->setActive(!unlocked);
    if (unlocked && m.ModeButton) {
      selectedMode = &m.ModeButton->gameObject();
      if (m.ShineEffect) m.ShineEffect->setActive(true);
    }
  }
  // The first mode is always open.
  if (!ModesButtons.empty()) {
    ModeOpt& first = ModesButtons.front();
    if (first.ModeButton) first.ModeButton->interactable = true;
    if (first.modeLockObject) first.modeLockObject->setActive(false);
  }
}

// A mode that unlocks no later than the previous mode's first level shares its lock text.
void ModeSelection::UpdateTextOfButtons() {
  for (std::size_t i = 1; i < ModesButtons.size(); ++i) {
    const ModeOpt& m = ModesButtons[i];
    const ModeOpt& previous = ModesButtons[i - 1];
    if (m.levelUnlockValue + 1 - previous.firstLevelOfMode <= 0 && m.lockText && previous.lockText)
      m.lockText->setText(previous.lockText->text);
  }
}
