// The HUD's wiring: the layout (content/ui/gameplay_hud.json) places every widget; this file
// adds the game's components to them, points the controllers at them and binds each group's
// buttons and shortcuts from one action table.

#include "scenes/prefabs/gameplay_hud.h"

#include <memory>
#include <string>

#include "core/action_table.h"
#include "core/developer_mode.h"
#include "driving/brake_controls.h"
#include "driving/camera_view_cycle.h"
#include "driving/cruise_controller.h"
#include "driving/driving_control_shortcuts.h"
#include "driving/driving_feedback_sounds.h"
#include "driving/engine_start_prompt.h"
#include "driving/gear_controls.h"
#include "driving/impact_feedback.h"
#include "driving/level_time_preview.h"
#include "driving/nos_controller.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera_rig.h"
#include "platform/tween.h"
#include "platform/vehicle_physics.h"
#include "route/bus_random_horn.h"
#include "route/message_system_controller.h"
#include "route/newest_message_in_view.h"
#include "route/passenger_feedback_controller.h"
#include "route/passenger_msgs_controller.h"
#include "scenes/prefabs/dialogues.h"
#include "scenes/prefabs/fuel_panels.h"
#include "scenes/prefabs/nitrous_effects.h"
#include "scenes/prefabs/ui_actions.h"
#include "scenes/prefabs/ui_layout.h"
#include "services/device_vibration_controller.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Ref;
using State = GameControllerScript::GameState;
namespace a = engine::actions;

constexpr const char* kLayout = "ui/gameplay_hud.json";
// The message panel slides from its laid-out place above the screen down to here.
constexpr float kMessageShownY = -92.0f;
constexpr float kSlideSeconds = 0.35f;
constexpr float kPopSeconds = 0.25f;
constexpr float kPulseDeepest = 0.1f; // how far towards the glow the cruise pulse swings
constexpr float kPulseSeconds = 0.5f;
constexpr int kGateSlots = 7; // reverse, then gears 1 to 6
constexpr int kHornSound = 3;

std::function<bool()> whilePlaying(Ref<GameControllerScript> c) {
  return [c] { return c && c->currentState == State::isGamePlay; };
}

ActionShortcut input(const char* action) { return ActionShortcut::input(action); }

// An authored tween sliding a widget's anchored height to y.
void slideTween(GameObject& o, const char* id, float y) {
  auto& tw = o.addComponent<platform::AuthoredTween>();
  tw.id = id;
  Ref<platform::RectTransform> rt(platform::RectTransform::of(o));
  tw.recipe = [rt, y](platform::AuthoredTween& self) {
    return platform::Tweener::to([rt] { return rt ? rt->anchoredPosition.y : 0.0f; },
                                 [rt](float v) {
                                   if (rt) rt->anchoredPosition.y = v;
                                 },
                                 y, kSlideSeconds, &self)
        .setEase(platform::Ease::OutBack);
  };
}

// An authored tween scaling a widget's height to h (0 hides it).
void popTween(GameObject& o, const char* id, float h) {
  auto& tw = o.addComponent<platform::AuthoredTween>();
  tw.id = id;
  tw.recipe = [h](platform::AuthoredTween& self) {
    engine::Vec3 scale = engine::vec3::one;
    scale.y = h;
    return platform::Tweener::scale(self.transform(), scale, kPopSeconds).setEase(platform::Ease::OutQuad);
  };
}

// The cruise button glows while cruise holds the speed: its colour swings between white and the
// palette's glow.
void cruisePulse(const UiLayout& ui, platform::Button& button, CruiseController& cruise) {
  Ref<platform::Image> image(button.gameObject().getComponent<platform::Image>());
  cruise.myImage = image;
  auto& pulse = button.gameObject().addComponent<platform::AuthoredTween>();
  pulse.id = "Cruise";
  const platform::Color glow = ui.color("cruiseGlow");
  // Switched off, the button goes back to its laid-out colour (the label stays readable).
  const platform::Color rest = image ? image->color : platform::colors::white;
  cruise.restColor = rest;
  pulse.recipe = [image, glow, rest](platform::AuthoredTween& tw) {
    auto share = std::make_shared<float>(1.0f);
    if (image) image->color = rest;
    // The share runs the swing: 1 is the resting colour, towards 0 the glow.
    return platform::Tweener::to([share] { return *share; },
                                 [image, glow, rest, share](float b) {
                                   *share = b;
                                   if (image) image->color = glm::mix(glow, rest, b);
                                 },
                                 kPulseDeepest, kPulseSeconds, &tw)
        .setLoops(-1, platform::LoopType::Yoyo);
  };
  cruise.mydt = pulse;
}

// The manual gear panel: the gear stick moves between the gate's slots with the gear.
GearboxController& manualGears(const UiLayout& ui, engine::VehicleGearControl& gearControl) {
  auto& stick = ui.get<platform::Image>("HudPanel/ManualGears/Gate/Stick");
  auto& animator = stick.gameObject().addComponent<platform::Animator>();
  for (int i = 0; i < kGateSlots; ++i) {
    const std::string state = "Gear" + std::to_string(i);
    const engine::Vec2 slot =
        ui.get<platform::RectTransform>("HudPanel/ManualGears/Gate/Slots/" + state).anchoredPosition;
    platform::AnimationPose pose;
    pose.offset = engine::Vec3(slot, 0.0f);
    animator.addState(state, pose, 0.15f);
    platform::Animator::Transition t;
    t.to = state;
    t.intName = "GearNumber";
    t.intValue = i;
    animator.addTransition(t);
  }
  auto& label = ui.get<platform::Text>("HudPanel/ManualGears/Gate/GearLabel");
  Ref<platform::Text> labelRef(label);
  gearControl.onDisplayChanged = [labelRef](const std::string& text) {
    if (labelRef) labelRef->setText(text);
    if (DeviceVibrationController* haptics = DeviceVibrationController::instance.get()) haptics->HapticOnGearChange();
  };
  auto& box = ui.object("HudPanel/ManualGears").addComponent<GearboxController>();
  box.animatorController = animator;
  box.gearLabel = label;
  box.canvasGroup = ui.get<platform::CanvasGroup>("HudPanel/ManualGears");
  return box;
}

// The forward/reverse lever, the manual gears, the brake bar, cruise and nitrous, with their
// table: each button and its key or controller button.
std::shared_ptr<ActionTable> drivingControls(const UiLayout& ui, GameControllerScript& gc) {
  Ref<GameControllerScript> c(gc);
  auto& brakeKeys = ui.canvas().gameObject().addComponent<DrivingControlShortcuts>();
  brakeKeys.controller = c;

  // Lever: D at the top, R at the bottom; a press toggles.
  GameObject& lever = ui.object("HudPanel/GearLever");
  auto& gearControl = lever.addComponent<engine::VehicleGearControl>();
  auto& gear = lever.addComponent<GearButton>();
  gear.scrollbar = ui.get<platform::Scrollbar>("HudPanel/GearLever/Track");
  gear.gearHandle = ui.get<platform::Image>("HudPanel/GearLever/Track/Handle");
  gear.button = gearControl;
  // A spawned vehicle starts with the lever in forward.
  gear.listener.Event_ = gc.onCarInstantiated;
  manualGears(ui, gearControl);

  // Brake bar above the pedals: fills while the brake is held at speed.
  auto& brakeBar = ui.get<platform::Slider>("HudPanel/BrakeBar");
  auto& brakes = brakeBar.gameObject().addComponent<BrakeControllerForBusSimulator>();
  brakes.brakeBarSlider = brakeBar;
  brakeKeys.brakeBar = brakes;
  brakeKeys.brakeButton = brakeBar.gameObject().addComponent<BrakeButton>();

  auto& cruiseButton = ui.get<platform::Button>("HudPanel/CruiseButton");
  auto& cruise = cruiseButton.gameObject().addComponent<CruiseController>();
  cruisePulse(ui, cruiseButton, cruise);

  // Nitrous: the gauge fills under the button; flames at the rear wheels while boosting.
  auto& nos = ui.object("HudPanel/NitroButton").addComponent<NosController>();
  nos.NosAmount = ui.get<platform::Image>("HudPanel/NitroButton/Gauge");
  nos.toSpawnWithTyres = nitrousFlame();
  nos.nosClip = platform::AudioClips::find("DoorHiss");
  nos.sounds = ui.object("HudPanel/NitroButton").addComponent<platform::PooledSoundPlayer>();
  if (gc.cameraObj) nos.speedLines = buildSpeedLines(*gc.cameraObj);

  Ref<GearButton> lev(gear);
  auto automatic = [] { return engine::VehicleSettings::global().automaticGear; };
  auto shift = [](void (engine::VehiclePhysics::*op)()) {
    return [op] {
      if (auto* v = engine::VehiclePhysics::playerVehicle()) (v->*op)();
    };
  };
  auto table = std::make_shared<ActionTable>();
  table->name = "DrivingControls";
  table->live = whilePlaying(c);
  table->add({"Lever", "HudPanel/GearLever", {}, {}, call(lev, &GearButton::ClickButton)});
  // With automatic gears the gear keys move the lever; manual gears shift in the vehicle.
  table->add({"Reverse",
              "",
              {input(a::kGearDown)},
              [lev, automatic] { return automatic() && lev && lev->isForward; },
              call(lev, &GearButton::ClickButton)});
  table->add({"Forward",
              "",
              {input(a::kGearUp)},
              [lev, automatic] { return automatic() && lev && !lev->isForward; },
              call(lev, &GearButton::ClickButton)});
  table->add({"ShiftUp", "HudPanel/ManualGears/ShiftUp", {}, {}, shift(&engine::VehiclePhysics::shiftUp)});
  table->add({"ShiftDown", "HudPanel/ManualGears/ShiftDown", {}, {}, shift(&engine::VehiclePhysics::shiftDown)});
  table->add({"Cruise",
              "HudPanel/CruiseButton",
              {input(a::kCruise)},
              {},
              call(Ref<CruiseController>(cruise), &CruiseController::setCruise)});
  table->add({"Nitrous",
              "HudPanel/NitroButton",
              {input(a::kNitro)},
              {},
              call(Ref<NosController>(nos), &NosController::UseNOS)});
  return table;
}

// The chat log, opened by its button; the red dot marks unread messages. The log scrolls and
// shows its newest message.
PassengerMsgsController& chatLog(const UiLayout& ui, GameObject& passengers, PassengerFeedBackController& pf) {
  auto& chat = passengers.addComponent<PassengerMsgsController>();
  auto& panel = ui.get<platform::ScrollRect>("HudPanel/ChatPanel");
  chat.chatTransform = panel.transform();
  chat.psngrFeedBacksTransform = ui.object("HudPanel/PassengerBubble").transform();
  auto& list = ui.get<platform::LayoutGroup>("HudPanel/ChatPanel/Messages");
  chat.MsgContainerParent = list.transform();
  auto& bar = ui.get<platform::Scrollbar>("HudPanel/ChatPanel/Scrollbar");
  chat.sliderBar = bar;
  // Dragging the bar scrolls the log; a new message brings the view to the end.
  Ref<platform::ScrollRect> view(panel);
  bar.onValueChanged.addListener([view](float v) {
    if (view) view->setVerticalNormalizedPosition(v);
  });
  auto& follow = panel.gameObject().addComponent<NewestMessageInView>();
  follow.view = panel;
  follow.list = list;
  chat.passengerMsgPrefab = ui.templateOf("PassengerMsg");
  chat.driverMsgPrefab = ui.templateOf("DriverMsg");
  chat.passengersProfileIcons = {"Circle", "Heart", "Star"};
  chat.driverProfileIcon = "Wheel";
  GameObject& unread = ui.object("HudPanel/ChatButton/Unread");
  chat.notificationIcon = unread;
  pf.notificationIcon = unread;
  return chat;
}

// The passengers' gauges, their speech bubble, the chat log and the message panel, with the
// table of the chat and message buttons.
std::shared_ptr<ActionTable> passengerPanels(const UiLayout& ui, GameControllerScript& gc) {
  GameObject& passengers = ui.object("HudPanel/PassengerFeedback");
  auto& pf = passengers.addComponent<PassengerFeedBackController>();
  auto& messages = passengers.addComponent<MessageSystemController>();
  passengers.addComponent<DrivingFeedbackSounds>();

  pf.PassengersSatisfactionImage = ui.get<platform::Image>("HudPanel/PassengerGauges/Smiley");
  pf.PassengersSatisfactionPercentText = ui.get<platform::Text>("HudPanel/PassengerGauges/Satisfaction");
  pf.hungerImage = ui.get<platform::Image>("HudPanel/PassengerGauges/HungerIcon");
  pf.PassengersHungerPercentText = ui.get<platform::Text>("HudPanel/PassengerGauges/Hunger");

  GameObject& bubble = ui.object("HudPanel/PassengerBubble");
  pf.psngrFeedBacksMsgsText = ui.get<platform::Text>("HudPanel/PassengerBubble/Said");
  popTween(bubble, "psf11", 1.0f);
  popTween(bubble, "psf22", 0.0f);
  pf.psngrFeedBacksMsgsDt = bubble.getComponent<platform::AuthoredTween>();
  Ref<PassengerMsgsController> chat(chatLog(ui, passengers, pf));

  // The message panel slides down from above the screen and back.
  auto& panel = ui.get<platform::Image>("HudPanel/MessagePanel");
  messages.Msgtext = ui.get<platform::Text>("HudPanel/MessagePanel/Msg");
  slideTween(panel.gameObject(), "Msg1", kMessageShownY);
  slideTween(panel.gameObject(), "Msg2", panel.rectTransform().anchoredPosition.y);
  messages.panelTween = panel.gameObject().getComponent<platform::AuthoredTween>();
  messages.audioSrcToPlaySounds = panel.gameObject().addComponent<platform::AudioSource>();
  messages.infoMsgSound = platform::AudioClips::find("Chime");
  messages.fineMsgSound = platform::AudioClips::find("Fail");

  Ref<GameObject> unread(ui.object("HudPanel/ChatButton/Unread"));
  auto table = std::make_shared<ActionTable>();
  table->name = "Passengers";
  table->live = whilePlaying(gc);
  table->add({"Chat", "HudPanel/ChatButton", {}, {}, [chat, unread] {
                if (!chat || !chat->chatTransform) return;
                if (chat->chatTransform->localScale().x > 0.5f)
                  chat->hidechat();
                else
                  chat->chatTransform->setLocalScale(engine::vec3::one);
                if (unread) unread->setActive(false);
              }});
  table->add({"CloseMessage",
              "HudPanel/MessagePanel/Close",
              {},
              {},
              call(Ref<MessageSystemController>(messages), &MessageSystemController::CloseButton)});
  return table;
}

// The level flow's HUD buttons and driving keys: pause, engine, lights, indicators, horn, skip
// and the setting switches.
std::shared_ptr<ActionTable> flowControls(GameControllerScript& gc, EngineButton& engine, CameraViewCycle* views) {
  Ref<GameControllerScript> c(gc);
  Ref<EngineButton> engineRef(engine);
  Ref<CameraViewCycle> viewRef(views);
  using G = GameControllerScript;
  auto table = std::make_shared<ActionTable>();
  table->name = "Hud";
  table->live = whilePlaying(c);
  table->add({"Pause", "HudPanel/PauseButton", {input(a::kPause), input(a::kBack)}, {}, call(c, &G::pauseGame)});
  // The first press starts the level; later presses stop and restart the engine.
  table->add({"Engine", "HudPanel/EngineButton", {input(a::kEngine)}, {}, [c, engineRef] {
                engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
                if (c && c->engineStartedOnce && v) {
                  if (v->engineRunning() || v->engineStarting())
                    v->killEngine();
                  else
                    v->startEngine();
                } else if (c) {
                  c->StartEngineNow();
                }
                if (engineRef) engineRef->GetPressed();
              }});
  table->add({"Camera", "", {input(a::kCamera)}, {}, call(viewRef, &CameraViewCycle::nextView)});
  table->add({"Lights", "HudPanel/LightsButton", {input(a::kHeadlights)}, {}, call(c, &G::frontLights)});
  table->add({"Hazard", "HudPanel/HazardButton", {input(a::kHazard)}, {}, call(c, &G::doubleInd)});
  table->add({"LeftIndicator", "", {input(a::kLeftIndicator)}, {}, call(c, &G::leftInd)});
  table->add({"RightIndicator", "", {input(a::kRightIndicator)}, {}, call(c, &G::rightInd)});
  // Buses sound one of their horns at random; the other vehicles have the one horn.
  table->add({"Horn", "", {input(a::kHorn)}, {}, [c] {
                engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
                if (auto* horn = v ? v->getComponentInChildren<BusRandomHorn>() : nullptr)
                  horn->playRandomHorn();
                else if (c)
                  c->playSound(kHornSound);
              }});
  table->add({"Skip", "HudPanel/SkipButton", {}, {}, call(c, &G::CallSkipLevelAd)});
  // Back on the road at the last checkpoint; not while the game has the vehicle (a bus stop).
  table->add({"ResetToRoad", "HudPanel/ResetButton", {input(a::kResetToRoad)}, {}, [c] {
                engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
                const engine::Rigidbody* rb = v ? v->rigidbody() : nullptr;
                if (c && v && v->canControl && !(rb && rb->isKinematic())) c->ResetCar();
              }});
  table->add({"Sound", "HudPanel/SoundSwitch", {}, {}, call(c, &G::switchSoundStatus)});
  table->add({"Music", "HudPanel/MusicSwitch", {}, {}, call(c, &G::switchMusicStatus)});
  table->add({"Vibration", "HudPanel/VibrationSwitch", {}, {}, call(c, &G::switchVibrationStatus)});
  return table;
}

void bindPictures(const UiLayout& ui, GameControllerScript& gc) {
  gc.hudPanel = ui.object("HudPanel");
  gc.levelNumber = ui.get<platform::Text>("HudPanel/ScorePanel/LevelNumber");
  gc.PassengerSittngInBusText = ui.get<platform::Text>("HudPanel/PassengersInBus");
  gc.timerObj = ui.object("HudPanel/TimerPanel");
  gc.minimap = ui.object("HudPanel/Minimap");
  auto switchPictures = [&ui](const char* path, Ref<GameObject>& on, Ref<GameObject>& off) {
    on = ui.object(std::string(path) + "/On");
    off = ui.object(std::string(path) + "/Off");
  };
  switchPictures("HudPanel/SoundSwitch", gc.soundOn, gc.soundOff);
  switchPictures("HudPanel/MusicSwitch", gc.musicOn, gc.musicOff);
  switchPictures("HudPanel/VibrationSwitch", gc.vibOn, gc.vibOff);
  // Dashboard lamps the vehicle's lights switch on and off.
  gc.leftIndImage = ui.object("HudPanel/LeftIndicatorLamp");
  gc.rightIndImage = ui.object("HudPanel/RightIndicatorLamp");
  gc.doubleIndImage = ui.object("HudPanel/HazardLamp");
  gc.fullLightImage = ui.object("HudPanel/HeadlightLamp");
  gc.reverseIndication = ui.object("HudPanel/ReverseIndication");
  gc.parkingBar = ui.object("HudPanel/ParkingBar");
  gc.parkingBarFill = ui.get<platform::Image>("HudPanel/ParkingBar/Fill");
  gc.timeScaleText = ui.get<platform::Text>("HudPanel/TimeScale");
  // The frame diagnostics are developer text, shown only with --dev.
  gc.timeScaleText->gameObject().setActive(DeveloperMode::enabled());
  gc.topBottomBar = ui.object("TopBottomBar");
}

// The views the camera key steps through, and the thump and shake of a hit, on the chase
// camera the level flow drives.
CameraViewCycle* cameraFeedback(GameControllerScript& gc) {
  if (!gc.cameraObj) return nullptr;
  GameObject& cam = *gc.cameraObj;
  auto& impact = cam.addComponent<ImpactFeedback>();
  impact.shaker = cam.addComponent<CameraNoiseEnabler>();
  impact.speaker = cam.addComponent<platform::AudioSource>();
  impact.clip = platform::AudioClips::find("Impact");
  impact.onImpact = [](float) {
    if (DeviceVibrationController* haptics = DeviceVibrationController::instance.get()) haptics->HapticOnCollission();
  };
  return &cam.addComponent<CameraViewCycle>();
}

// START reads STOP while the engine runs; the hint under it shows until the engine starts, and
// the timer shows the level's time until then.
void enginePrompts(const UiLayout& ui, GameControllerScript& gc) {
  auto& prompt = ui.object("HudPanel/EngineButton").addComponent<EngineStartPrompt>();
  prompt.buttonLabel = ui.get<platform::Text>("HudPanel/EngineButton/Text");
  prompt.hint = ui.object("HudPanel/StartHint");
  auto& preview = gc.timerObj->addComponent<LevelTimePreview>();
  preview.timerText = ui.get<platform::Text>("HudPanel/TimerPanel/Timer");
  preview.timerPanel = gc.timerObj;
}

} // namespace

void buildGameplayHud(GameControllerScript& gc) {
  const UiLayout ui = UiLayout::build(kLayout);
  bindPictures(ui, gc);

  auto& points = ui.get<platform::Text>("HudPanel/ScorePanel/Points");
  points.gameObject().addComponent<PointsController>().myPointsText = points;
  // The level timer runs on its own object under the level flow, so it keeps counting while a
  // bus stop hides the HUD (and a level without a timer switches off only the timer).
  GameObject& timer = GameObject::create("LevelTimer", &gc.transform());
  timer.addComponent<TimeController>().timerText = ui.get<platform::Text>("HudPanel/TimerPanel/Timer");

  auto& engine = ui.object("HudPanel/EngineButton").addComponent<EngineButton>();
  // The engine button's responses run for each spawned vehicle.
  engine.listener.Event_ = gc.onCarInstantiated;
  enginePrompts(ui, gc);
  bindActions(ui, flowControls(gc, engine, cameraFeedback(gc)), gc);
  bindActions(ui, drivingControls(ui, gc), gc);
  bindActions(ui, passengerPanels(ui, gc), gc);

  // The on-screen wheel, pedals and arrows belong to the HUD: a stop's letterbox hides them with
  // it, and the bars stay the top layer.
  platform::buildOnScreenControls(ui.canvas()).transform().setParent(&gc.hudPanel->transform(), false);
  gc.topBottomBar->transform().setAsLastSibling();
  buildFuelPanels(gc);
  buildGameplayDialogues(gc);
  buildGameplayOverlays(gc);
}

} // namespace scenes
