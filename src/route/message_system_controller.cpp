/*
 * Runs the message panel on named timers. A Show call stores the text and hide time, then
 * schedules showInfoMsg or showFineMsg, which fills the panel, plays the sound and schedules
 * hideMsg. MsgString, hideT and soundToPlay are shared by both kinds of message, so only one can
 * be pending at a time.
 */
#include "route/message_system_controller.h"

#include <string>

void MessageSystemController::awake() { instance = this; }

void MessageSystemController::update() {
  // A keyboard check of the fine panel: shows a fine without changing any points.
  if (engine::Input::getKeyDown(engine::KeyCode::H)) ShowFineMessage("Fine: -100pts", 0.0f, 2.5f);
}

void MessageSystemController::ShowInfoMessage(const std::string& Msg, float showDelay, float HideDelay) {
  if (Msg.empty()) return;
  engine::Log::debug("MessageSystemController.ShowInfoMessage: " + Msg + " (after " + std::to_string(showDelay) +
                     " s for " + std::to_string(HideDelay) + " s)");
  // Clears the previous message's timers before its text and hide time are overwritten; otherwise
  // an old hide could close the new message early.
  cancelInvoke();
  MsgString = Msg;
  hideT = HideDelay;
  invoke("showInfoMsg", showDelay, [this] { showInfoMsg(); });
}

void MessageSystemController::ShowFineMessage(const std::string& Msg, float showDelay, float HideDelay) {
  engine::Log::debug("MessageSystemController.ShowFineMessage: " + Msg + " (after " + std::to_string(showDelay) +
                     " s for " + std::to_string(HideDelay) + " s)");
  cancelInvoke();
  MsgString = Msg;
  hideT = HideDelay;
  invoke("showFineMsg", showDelay, [this] { showFineMsg(); });
}

void MessageSystemController::showMsg(platform::Color colour) {
  if (Msgtext) {
    Msgtext->setText(MsgString);
    Msgtext->color = colour;
  }
  ++shownCount;
  restartTween("Msg1");
}

void MessageSystemController::showInfoMsg() {
  showMsg(platform::colors::white);
  soundToPlay = infoMsgSound;
  // The sound follows the slide-in by 0.3 s here, while a fine plays its sound at once.
  invoke("playSound", 0.3f, [this] { playSound(); });
  invoke("hideMsg", hideT, [this] { hideMsg(); });
}

void MessageSystemController::showFineMsg() {
  // Counted when the fine appears, not when it is requested, so one replaced during its delay adds
  // nothing. The results screen scores this count.
  ++finesCount;
  showMsg(platform::colors::red);
  soundToPlay = fineMsgSound;
  playSound();
  invoke("hideMsg", hideT, [this] { hideMsg(); });
}

void MessageSystemController::playSound() {
  if (audioSrcToPlaySounds && soundToPlay) audioSrcToPlaySounds->playOneShot(soundToPlay);
}

void MessageSystemController::hideMsg() {
  ++hiddenCount;
  restartTween("Msg2");
}

void MessageSystemController::CloseButton() {
  // Also drops a message still waiting to appear, and keeps the scheduled hide from running a
  // second time.
  cancelInvoke();
  hideMsg();
}

void MessageSystemController::restartTween(const char* id) {
  if (panelTween) platform::AuthoredTween::restartById(panelTween->gameObject(), id);
}
