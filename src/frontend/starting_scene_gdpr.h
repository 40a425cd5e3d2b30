#pragma once
// The boot scene's controller: on the first run it waits for the player's answer to the
// personalised-ads question; then (and on every later run at once) it starts the ad and
// analytics services with that choice and hands over to the main menu after a few seconds,
// behind the loading panel.

#include <string>

#include "frontend/loading_panel_show_hide.h"
#include "platform/engine.h"
#include "services/ads_caller_manager.h"
#include "services/analytics_starter.h"

class StartingSceneGDPR : public engine::Behaviour {
public:
  static constexpr float kHandOverSeconds = 6.0f;
  // Longest the loading panel stays for the menu's load once it has started.
  static constexpr float kMenuLoadSeconds = 4.0f;

  engine::Ref<LoadingPanelShowHide> LoadingPanel;
  engine::Ref<engine::GameObject> consentPanel; // shown only while the answer is awaited
  std::string privacyPolicyLink;
  std::string termsOfServiceLink;
  engine::Ref<AdsCallerManager> adsCaller; // the persistent ad orchestrator
  engine::Ref<AnalyticsStarter> analyticsStarter;

  // The consent panel's two answers.
  void GivePermission(bool toShowPersonalizedAds);
  void OpenPrivacyPolicy();
  void OpenTermsOfServiceLink();
  // Loads the main menu in the background.
  void ProceedToNextLevel();

  bool waitingForConsent() const { return waiting_; }

protected:
  void start() override;

private:
  void startServices(bool personalised);
  void handOver();
  bool waiting_ = false;
};
