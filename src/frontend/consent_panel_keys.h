#pragma once
// Keyboard and controller answers on the consent panel: the arrows or Tab move a visible focus
// between the answers, Enter (or the pad's A) picks the focused one.

#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class ConsentPanelKeys : public engine::Behaviour {
public:
  std::vector<engine::Ref<platform::Button>> answers; // in focus order
  engine::Ref<platform::RectTransform> focusRing;     // drawn behind the focused answer
  int focused() const { return focused_; }

protected:
  void onEnable() override { focus(0); }
  void update() override;

private:
  void focus(int index);
  int focused_ = 0;
};
