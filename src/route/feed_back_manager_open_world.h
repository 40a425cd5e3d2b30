#pragma once
// The free-roam and menu feedback registry. Until the platform's feedback players exist, each
// feedback is a response: playing the feedback invokes it. The other feedbacks come with the
// passenger messages work; only the button click the event components play is here.

#include "platform/engine.h"

class FeedBackManagerOpenWorld : public engine::Behaviour {
public:
  static inline engine::Ref<FeedBackManagerOpenWorld> instance;

  engine::Response UIButtonClick;

protected:
  void awake() override { instance = *this; }
};
