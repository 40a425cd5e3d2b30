#pragma once
// A button action that shows the loading panel first and runs its callbacks once the panel
// has had its time (a scene load behind a loading screen).

#include <functional>
#include <string>
#include <vector>

#include "frontend/loading_panel_show_hide.h"

class LoadingCallButton : public engine::Behaviour {
public:
  engine::Ref<LoadingPanelShowHide> loadingPanelShowHide;
  std::string toShowText; // empty: the panel's own text
  std::vector<std::function<void()>> toCallAfterLoading;

  void CallLoadingPanel();
  void CallLoadingPanel(float time);
  void CallOtherFtn();
};
