/*
 * Shows the loading panel, then runs the stored callbacks after its time has passed.
 */
#include "frontend/loading_call_button.h"

void LoadingCallButton::CallLoadingPanel() {
  // Without a panel the wait stays 0, so the callbacks are still run.
  float wait = 0;
  if (LoadingPanelShowHide* panel = loadingPanelShowHide.get()) {
    if (!toShowText.empty())
      panel->ShowPanel(toShowText);
    else
      panel->ShowPanel();
    wait = panel->ShowTime;
  }
  invoke("CallOtherFtn", wait, [this] { CallOtherFtn(); });
}

void LoadingCallButton::CallLoadingPanel(float time) {
  if (LoadingPanelShowHide* panel = loadingPanelShowHide.get()) panel->ShowPanel(time);
  invoke("CallOtherFtn", time, [this] { CallOtherFtn(); });
}

void LoadingCallButton::CallOtherFtn() {
  // Empty entries are skipped, since calling an empty std::function throws.
  for (const auto& fn : toCallAfterLoading)
    if (fn) fn();
}
