/*
 * Builds the traffic rule widgets and connects them to the components that judge the driving. The
 * widgets come from one layout, while the speed checker, rules panel, verdicts and spawn listener
 * share a single object under the level flow. When a car is spawned, the listener gives it a rules
 * component and hands it the flow, lights, physics, panel and bar. The seat-belt action is bound
 * last, once the verdicts it calls exist. The results panel later finds the shared object by its
 * name and listens to the panel's rulesEvent, so this must be built first.
 */
#include "scenes/prefabs/rules_hud.h"

#include <memory>

#include "core/action_table.h"
#include "core/event_components.h"
#include "core/progress_manager.h"
#include "driving/car_speed_fine_checker.h"
#include "driving/instructions_script.h"
#include "driving/traffic_rules_and_reward.h"
#include "driving/traffic_rules_start_engine_seat_belt.h"
#include "platform/audio.h"
#include "platform/tween.h"
#include "scenes/prefabs/ui_actions.h"
#include "scenes/prefabs/ui_layout.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Ref;

// One way, from white to red; with the yoyo loop a full flash takes 0.6 seconds.
constexpr float kFlashSeconds = 0.3f;
const platform::Color kWarning{0.95f, 0.15f, 0.1f, 1.0f};

// The over-speed warning: the image flashes between white and red until paused.
Ref<platform::AuthoredTween> flashTween(platform::Image& image, const char* id) {
  auto& tw = image.gameObject().addComponent<platform::AuthoredTween>();
  tw.id = id;
  Ref<platform::Image> img(image);
  // The recipe holds a Ref to the image, tested on each step, so a tween that outlives the image
  // changes nothing.
  tw.recipe = [img](platform::AuthoredTween& self) {
    // Shared by the getter and the setter, which must see the same value. It is made anew on each
    // run of the recipe, so flashing starts from white; a share of 0.5 is halfway to red.
    auto share = std::make_shared<float>(0.0f);
    return platform::Tweener::to([share] { return *share; },
                                 [img, share](float t) {
                                   *share = t;
                                   if (img) img->color = glm::mix(platform::colors::white, kWarning, t);
                                 },
                                 1.0f, kFlashSeconds, &self)
        .setLoops(-1, platform::LoopType::Yoyo);
  };
  return tw;
}

CarSpeedFineChecker& speedSign(const UiLayout& ui, GameObject& owner) {
  auto& checker = owner.addComponent<CarSpeedFineChecker>();
  auto& rim = ui.get<platform::Image>("SpeedLimitSign/Rim");
  checker.SpeedLimitSign = rim;
  checker.speedText = ui.get<platform::Text>("SpeedLimitSign/Limit");
  // Both fields point at the same text, so a write through either shows on the sign.
  checker.myText = checker.speedText;
  checker.SpeedLimitSignDTween = flashTween(rim, "SpeedSign");
  // The dashboard's speedometer flashes with the sign.
  if (GameObject* dial = GameObject::find("HUD/HudPanel/Speedometer"))
    if (auto* image = dial->getComponent<platform::Image>()) {
      checker.dashBoardImage = image;
      // A second tween with its own id, since each one colours a single image. Without a
      // speedometer image both dashboard fields keep their defaults.
      checker.mydt = flashTween(*image, "SpeedDial");
    }
  return checker;
}

void rulesPanel(const UiLayout& ui, GameObject& owner, GameControllerScript& gc) {
  auto& panel = owner.addComponent<InstructionsScript>();
  panel._panelInstructions = ui.object("RulesPanel");
  panel._txtinstructions = ui.get<platform::Text>("RulesPanel/Text");
  panel.TrafficRuleImage = ui.get<platform::Image>("RulesPanel/RuleIcon");
  panel.EmojisBox = ui.get<platform::Image>("RulesPanel/Face");
  panel.gameController = gc;
  owner.addComponent<platform::AudioSource>();
  // The events are created here, so anything that listens to them has to subscribe after this
  // function has run.
  panel.successRules = std::make_shared<GameEvent>("successRules");
  panel.failedRules = std::make_shared<GameEvent>("failedRules");
  panel.rulesEvent = std::make_shared<GameEventVRules>("rulesEvent");
  // The career's amounts shown on the panel.
  panel.stopSignScore = panel.trafficSignalScore = 50;
  panel.wrongWayScore = panel.doubleLineCrossScore = panel.overTakingScore = 50;
  panel.trainPassedScore = panel.shipPassedScore = 50;
  panel.headlightsScore = panel.AiCarhitScore = 50;
  panel.engineStartScore = panel.seatBeltScore = panel.leftBlinkerScore = panel.rightBlinkerScore = 20;
  // Taken from the checker's constant rather than typed again, so the panel's amount follows the
  // checker's.
  panel.overSpeedScore = CarSpeedFineChecker::kOverSpeedFine;
}

TrafficRulesStartEngineSeatBelt& ruleBar(const UiLayout& ui, GameObject& owner) {
  auto& verdicts = owner.addComponent<TrafficRulesStartEngineSeatBelt>();
  // The order matters to code that indexes the pair: red is 0, green is 1.
  verdicts._redGreenBarReward = {Ref<platform::Slider>(ui.get<platform::Slider>("RuleBar/Red")),
                                 Ref<platform::Slider>(ui.get<platform::Slider>("RuleBar/Green"))};
  verdicts.star1 = ui.object("RuleBar/Star1");
  verdicts.star2 = ui.object("RuleBar/Star2");
  verdicts.star3 = ui.object("RuleBar/Star3");
  // Read once while building; a later change of mode does not reach this component.
  verdicts.isMultiplayer = ProgressManager::IsMultiplayer();
  return verdicts;
}

} // namespace

// Needs the flow's onCarInstantiated event to be set already, because the listener takes it here.
// Without a HUD panel the widgets go under the flow itself. The returned checker lives on the
// TrafficRules object.
CarSpeedFineChecker& buildRulesHud(GameControllerScript& gc) {
  // On the HUD panel, so a stop's letterbox hides it with the rest of the HUD; the rules run on
  // their own object under the level flow, so they keep judging while the HUD is hidden.
  engine::Transform& parent = gc.hudPanel ? gc.hudPanel->transform() : gc.transform();
  const UiLayout ui = UiLayout::build("ui/gameplay_rules.json", parent);
  // The name is a key: buildResultsPanel looks for a child of the flow called TrafficRules.
  GameObject& owner = GameObject::create("TrafficRules", &gc.transform());
  CarSpeedFineChecker& checker = speedSign(ui, owner);
  rulesPanel(ui, owner, gc);
  Ref<TrafficRulesStartEngineSeatBelt> verdicts(ruleBar(ui, owner));
  verdicts->_instanceGameController = gc;

  // Every spawned player vehicle gets its own rule verdicts on the same bar.
  auto& spawned = owner.addComponent<GameEventListenerMB>();
  spawned.listener.Event_ = gc.onCarInstantiated;
  // Found on the owner, so rulesPanel has to run before this line.
  Ref<InstructionsScript> panel(owner.getComponent<InstructionsScript>());
  Ref<GameObject> bar(ui.object("RuleBar"));
  // Captures Refs rather than plain pointers, because the callback runs long after this function
  // returns. Lights and physics are read when the event is raised, so the flow must have set them
  // by then.
  spawned.listener.eventRaise.addListener([c = Ref<GameControllerScript>(gc), panel, bar] {
    GameControllerScript* flow = c.get();
    // The event carries the car in toAssign; with the flow, the event or the car gone, nothing is
    // wired.
    GameObject* car = flow && flow->onCarInstantiated ? flow->onCarInstantiated->toAssign.get() : nullptr;
    if (!car) return;
    auto* rules = car->getComponent<TrafficRulesandReward>();
    // Added just when the car has none, so a repeated event for the same car rewires its component
    // instead of adding a second judge.
    if (!rules) rules = &car->addComponent<TrafficRulesandReward>();
    rules->_instanceGameController = c;
    rules->_instanceLightController = flow->playerLights;
    rules->_instanceVehiclePhysics = flow->vehiclePhysics;
    rules->_instanceInstructionScript = panel;
    rules->progressBar_Parent = bar;
    // Comes last, after the references above have been filled in.
    rules->SetupReferences();
  });

  auto table = std::make_shared<ActionTable>();
  table->name = "Rules";
  Ref<GameControllerScript> c(gc);
  // The seat-belt action is live just during gameplay, and goes dead if the flow is destroyed.
  table->live = [c] { return c && c->currentState == GameControllerScript::GameState::isGamePlay; };
  table->add({"SeatBelt",
              "SeatBeltButton",
              {ActionShortcut::input(engine::actions::kSeatBelt)},
              {},
              call(verdicts, &TrafficRulesStartEngineSeatBelt::FastenSeatBelt)});
  bindActions(ui, table, gc);
  return checker;
}

} // namespace scenes
