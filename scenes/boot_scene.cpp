/*
 * Builds the boot scene in code: a camera, the widgets of ui/boot.json and the components that
 * drive them. The layout is built before those components, which look their widgets up in it by
 * path. The loading panel is wired next, because StartingSceneGDPR is handed it together with the
 * consent panel, the page links, the analytics starter and the ad orchestrator. Clicks on the four
 * consent panel buttons come back to that one controller, either as a yes or no answer or as a
 * request to open a page.
 */
#include "scenes/boot_scene.h"

#include <functional>
#include <memory>
#include <string>

#include "core/game_event.h"
#include "frontend/consent_panel_keys.h"
#include "frontend/loading_panel_show_hide.h"
#include "frontend/network_reachability_disabler.h"
#include "frontend/optimizations_anr.h"
#include "frontend/optimizer.h"
#include "frontend/random_sprite_on_enable.h"
#include "frontend/starting_scene_gdpr.h"
#include "frontend/tween_slider_val.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "scenes/prefabs/ad_orchestrator.h"
#include "scenes/prefabs/ui_layout.h"
#include "services/analytics_starter.h"
#include "services/remote_config_controller.h"

namespace scenes {

using engine::GameObject;

namespace {

// The loading panel of the layout, with its filling bar and a random picture each time.
LoadingPanelShowHide& buildLoadingPanel(const UiLayout& ui) {
  auto& bar = ui.object("LoadingPanel/Card/Progress").addComponent<TweenSliderVal>();
  bar.theSlider = ui.get<platform::Slider>("LoadingPanel/Card/Progress");
  // The same constant sets the panel's ShowTime below, so the bar's fill time matches the time the
  // panel is given; change the two together.
  bar.timeToFill = StartingSceneGDPR::kHandOverSeconds;
  auto& picture = ui.object("LoadingPanel/Card/Disc/Picture").addComponent<RandomSpriteOnEnable>();
  picture.image = ui.get<platform::Image>("LoadingPanel/Card/Disc/Picture");
  picture.allSprites = {"Wheel", "Star", "Coin", "Fuel", "Horn"};

  // The controller sits outside the panel, so hiding the panel does not stop it.
  GameObject& obj = GameObject::create("LoadingPanelController");
  auto& panel = obj.addComponent<LoadingPanelShowHide>();
  panel.ShowTime = StartingSceneGDPR::kHandOverSeconds;
  panel.thisCanvas = ui.object("LoadingPanel");
  panel.theLoadingText = ui.get<platform::Text>("LoadingPanel/Card/Text");
  panel.tweenSliderVal = bar;
  panel.randomSprite = picture;
  panel.listener.Event_ = std::make_shared<GameEvent>("showLoadingPanel");
  return panel;
}

void bind(const UiLayout& ui, const char* path, std::function<void()> fn) {
  ui.get<platform::Button>(path).onClick.addListener(std::move(fn));
}

} // namespace

void buildBootScene() {
  GameObject& cameraObj = GameObject::create("Main Camera");
  cameraObj.setTag("MainCamera");
  auto& camera = cameraObj.addComponent<engine::Camera>();
  camera.backgroundColor = {0.42f, 0.68f, 0.95f, 1};

  const UiLayout ui = UiLayout::build("ui/boot.json");
  LoadingPanelShowHide& loading = buildLoadingPanel(ui);

  GameObject& boot = GameObject::create("StartingScene");
  auto& tier = boot.addComponent<OptimizationsANR>();
  tier.testingEditor = false;
  // The boot scene draws only its panels: nothing for the optimizer to lighten.
  boot.addComponent<Optimizer>();
  auto& analytics = boot.addComponent<AnalyticsStarter>();
  // The remote-tunable values, and the persistent controller that sets them from the remote
  // settings once analytics has started.
  RemoteConfigController::registerGameValues();
  GameObject::create("RemoteConfigController").addComponent<RemoteConfigController>();
  auto& gdpr = boot.addComponent<StartingSceneGDPR>();
  gdpr.LoadingPanel = loading;
  gdpr.consentPanel = ui.object("ConsentPanel");
  gdpr.privacyPolicyLink = std::string(kPrivacyPolicyUrl);
  gdpr.termsOfServiceLink = std::string(kTermsOfServiceUrl);
  gdpr.analyticsStarter = analytics;
  gdpr.adsCaller = buildAdOrchestrator();

  auto& keys = ui.object("ConsentPanel").addComponent<ConsentPanelKeys>();
  // These are plain pointers to the layout's buttons, so both buttons must stay alive for as long
  // as the keys component uses them.
  keys.answers = {&ui.get<platform::Button>("ConsentPanel/Card/Agree"),
                  &ui.get<platform::Button>("ConsentPanel/Card/Decline")};
  keys.focusRing = ui.get<platform::RectTransform>("ConsentPanel/Card/Focus");

  // The page links need the network; without one they are not shown.
  ui.object("ConsentPanel/Card/Links").addComponent<NetworkReachabilityDisabler>();

  // The click handlers run long after this function has returned, so each keeps its own copy of
  // this Ref and asks it for the controller at the click; when it gives null, the click does
  // nothing.
  engine::Ref<StartingSceneGDPR> controller = gdpr;
  // Makes a handler with the answer fixed inside it: Agree gets one that calls
  // GivePermission(true), Decline one that calls GivePermission(false).
  const auto answer = [controller](bool personalised) {
    return [controller, personalised] {
      if (StartingSceneGDPR* c = controller.get()) c->GivePermission(personalised);
    };
  };
  bind(ui, "ConsentPanel/Card/Agree", answer(true));
  bind(ui, "ConsentPanel/Card/Decline", answer(false));
  bind(ui, "ConsentPanel/Card/Links/PrivacyPolicy", [controller] {
    if (StartingSceneGDPR* c = controller.get()) c->OpenPrivacyPolicy();
  });
  bind(ui, "ConsentPanel/Card/Links/TermsOfService", [controller] {
    if (StartingSceneGDPR* c = controller.get()) c->OpenTermsOfServiceLink();
  });
}

} // namespace scenes
