/*
 * Shows the panel through showFor(), which starts the fill, picks a picture and schedules
 * HidePanelNow(). The ShowPanel() overloads and the raised event all end there.
 */
#include "frontend/loading_panel_show_hide.h"

void LoadingPanelShowHide::ShowPanel() { showFor(ShowTime); }

void LoadingPanelShowHide::ShowPanel(const std::string& loadText) {
  if (theLoadingText) theLoadingText->setText(loadText);
  ShowPanel();
}

void LoadingPanelShowHide::ShowPanel(float timeToShow) { showFor(timeToShow); }

// A second show while shown restarts the fill and adds a hide; the earlier hide still runs.
void LoadingPanelShowHide::showFor(float seconds) {
  if (thisCanvas) thisCanvas->setActive(true);
  if (tweenSliderVal) tweenSliderVal->StartFill();
  if (randomSprite) randomSprite->RandomizeSprite();
  invoke("HidePanelNow", seconds, [this] { HidePanelNow(); });
}

void LoadingPanelShowHide::followLoad(std::shared_ptr<engine::AsyncOperation> load) {
  if (!tweenSliderVal || !load) return;
  // The lambda shares ownership, so the load operation stays alive at least until HidePanelNow()
  // clears the source.
  tweenSliderVal->progressSource = [load] { return load->progress(); };
}

void LoadingPanelShowHide::HidePanelNow() {
  if (tweenSliderVal) {
    tweenSliderVal->StopFill();
    tweenSliderVal->progressSource = {};
  }
  // Puts the default back so a custom text does not show next time.
  if (theLoadingText) theLoadingText->setText(kDefaultText);
  if (thisCanvas) thisCanvas->setActive(false);
}

void LoadingPanelShowHide::OnEventRaised() {
  GameEventListenerMB::OnEventRaised();
  ShowPanel();
}
