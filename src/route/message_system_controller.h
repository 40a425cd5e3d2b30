#pragma once
// The gameplay message panel. For now it only logs what it is asked to show; the panel itself
// (texts, tweens, sounds) comes with the passenger messages work.

#include <string>

#include "platform/engine.h"

class MessageSystemController : public engine::Behaviour {
public:
  static inline engine::Ref<MessageSystemController> instance;

  int finesCount = 0; // fines shown this level (counted by the fines messages)

  // Shows an information message after showDelay seconds and hides it hideDelay seconds later.
  void ShowInfoMessage(const std::string& msg, float showDelay, float hideDelay);
  // The same for a fine message (logged for now).
  void ShowFineMessage(const std::string& Msg, float showDelay, float HideDelay);

protected:
  void awake() override;
};
