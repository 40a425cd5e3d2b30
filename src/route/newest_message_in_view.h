#pragma once
// Keeps the chat log's scroll view on its newest message: when a message joins the list, the
// view scrolls to the end of it (the player scrolls back up to read older ones).

#include "platform/engine.h"
#include "platform/ui.h"

class NewestMessageInView : public engine::Behaviour {
public:
  engine::Ref<platform::ScrollRect> view;
  engine::Ref<platform::LayoutGroup> list;

protected:
  void lateUpdate() override;

private:
  int rows_ = 0;
};
