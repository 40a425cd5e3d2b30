#pragma once
// Scrolls a mode's level list to the level last chosen in that mode each time the list opens:
// after a short pause, an eased glide from where the list is to the chosen level (the top for
// the first few levels, which are in view from there).

#include "core/game_enums.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

class FocusOnSelectedLevel : public engine::Behaviour {
public:
  static constexpr float kDelaySeconds = 0.8f;
  // Positions up to this one are already in view from the top.
  static constexpr int kVisibleFromTop = 4;

  engine::Ref<platform::Scrollbar> myScrollBar;
  int myTotalLevels = 1;
  ModeType myModeType = ModeType::Career;

protected:
  void onEnable() override;
  void onDisable() override;

private:
  platform::Tween tween_;
};
