#pragma once
// Ties a scroll bar to a top-down list: value 0 is the start (top) of the list, 1 its end. The
// bar moves the list, and the bar follows the list when it is dragged or wheeled.

#include "platform/engine.h"
#include "platform/ui.h"

class ListScrollbarLink : public engine::Behaviour {
public:
  engine::Ref<platform::ScrollRect> list;
  engine::Ref<platform::Scrollbar> bar;

  // Hooks the bar's changes to the list (call once both are set).
  void link();

protected:
  void lateUpdate() override;

private:
  float lastListPosition_ = 1; // the top, where a list starts
};
