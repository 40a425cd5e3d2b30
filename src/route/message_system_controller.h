#pragma once
// The gameplay message panel: one information (white) or fine (red) message at a time, slid in
// by the panel's "Msg1" tween and out by its "Msg2" tween, with a sound. A newer message
// replaces a pending one together with its pending sound and hide.

#include <string>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

class MessageSystemController : public engine::Behaviour {
public:
  static inline engine::Ref<MessageSystemController> instance;

  engine::Ref<platform::Text> Msgtext;
  // One of the panel's authored tweens; the panel object holds the tweens "Msg1" and "Msg2".
  engine::Ref<platform::AuthoredTween> panelTween;
  engine::Ref<platform::AudioSource> audioSrcToPlaySounds;
  platform::AudioClipRef infoMsgSound;
  platform::AudioClipRef fineMsgSound;
  platform::AudioClipRef soundToPlay;
  std::string MsgString;
  float hideT = 0.0f;
  int finesCount = 0; // fine messages shown so far in this scene

  // Shows an information message after showDelay seconds and hides it HideDelay seconds after
  // it is shown. An empty message is ignored.
  void ShowInfoMessage(const std::string& Msg, float showDelay, float HideDelay);
  // The same for a fine message (an empty one shows an empty red panel).
  void ShowFineMessage(const std::string& Msg, float showDelay, float HideDelay);
  void justShowSimpleInfoMsg(const std::string& Msg) { ShowInfoMessage(Msg, 0.5f, 7.0f); }
  // Hides the panel now.
  void CloseButton();

  // How many times each tween id was restarted (what the panel did, for tests and autoplay).
  int shownCount = 0;
  int hiddenCount = 0;

protected:
  void awake() override;
  void update() override;

private:
  void showInfoMsg();
  void showFineMsg();
  void showMsg(platform::Color colour);
  void playSound();
  void hideMsg();
  void restartTween(const char* id);
};
