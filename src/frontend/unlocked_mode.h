#pragma once
// The gameplay scene's announcement of a mode the cleared level has unlocked: it unlocks the
// mode and its entry level, shows the panel and offers to go straight to the new mode.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "core/game_event.h"
#include "core/value_asset.h"
#include "platform/engine.h"
#include "platform/ui.h"

class GameControllerScript;

class UnlockedMode : public GameEventListenerMB {
public:
  struct UnlockingModeProps {
    ModeType modeType = ModeType::Career;
    std::string modeSprite;
    int levelIndex = 0; // the level to unlock and jump to
    // The 1-based number of the level whose clearing announces the mode.
    std::shared_ptr<IntValue> modeUnlockIntValues;
  };

  engine::Ref<GameControllerScript> gameController;
  std::vector<UnlockingModeProps> allModesUnlocking;
  engine::Ref<platform::Text> modeUnlockText;
  engine::Ref<platform::Image> modeImage;
  engine::Ref<platform::Canvas> panelCanvas; // the panel's own canvas, off until an announcement

  std::optional<UnlockingModeProps> selectedProps; // the last mode announced
  bool isInfinite = false;

  void OnEventRaised() override;
  void GoToLevel();
  // Hides the panel (the player keeps to the current mode).
  void Close();

  static std::string AnnounceText(ModeType mode);
};
