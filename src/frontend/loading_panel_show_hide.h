#pragma once
// The loading panel: shown for a while (with a filling bar and a random picture), then hidden.
// It also shows whenever its event channel is raised.

#include <memory>
#include <string>

#include "core/game_event.h"
#include "frontend/random_sprite_on_enable.h"
#include "frontend/tween_slider_val.h"
#include "platform/ui.h"

class LoadingPanelShowHide : public GameEventListenerMB {
public:
  static constexpr const char* kDefaultText = "Loading...";

  float ShowTime = 3.0f; // seconds the panel stays
  engine::Ref<engine::GameObject> thisCanvas;
  engine::Ref<platform::Text> theLoadingText;
  engine::Ref<TweenSliderVal> tweenSliderVal;
  engine::Ref<RandomSpriteOnEnable> randomSprite;

  void ShowPanel();
  void ShowPanel(const std::string& loadText);
  // Stays for timeToShow seconds this time; ShowTime is left as it was.
  void ShowPanel(float timeToShow);
  void HidePanelNow();
  // The bar follows this scene load's progress until the panel hides.
  void followLoad(std::shared_ptr<engine::AsyncOperation> load);
  bool shown() const { return thisCanvas && thisCanvas->activeSelf(); }

  void OnEventRaised() override;

private:
  void showFor(float seconds);
};
