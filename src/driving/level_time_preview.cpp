/*
 * Polls the level each frame and mirrors its full time limit on the timer panel, then disables
 * itself once the engine has started.
 */
#include "driving/level_time_preview.h"

#include "core/game_controller_script.h"
#include "core/level.h"
#include "core/time_controller.h"

void LevelTimePreview::update() {
  const GameControllerScript* gc = GameControllerScript::instance.get();
  if (!gc || !gc->level) return;
  if (gc->engineStartedOnce) {
    setEnabled(false); // the level timer has taken over
    return;
  }
  const bool timed = gc->level->useTimer;
  // Panel and text are written only when they differ, although this runs each frame.
  if (timerPanel && timerPanel->activeSelf() != timed) timerPanel->setActive(timed);
  if (!timed || !timerText) return;
  const std::string full = TimeController::FormatLevelTime(static_cast<float>(gc->level->levelTime));
  if (timerText->text != full) timerText->setText(full);
}
