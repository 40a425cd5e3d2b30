/*
 * Builds the gameplay screen in code: the HUD, the dialogues and the full-screen overlays, on
 * three canvases of rising order. buildGameplayHud creates the widgets and stores them in the
 * level flow controller's fields, while the button listeners hold a reference back to that
 * controller and test it before each call. drivingControls attaches the engine, gear, brake,
 * cruise and nitrous components and hands them to DrivingControlShortcuts, so keys and buttons end
 * in the same calls; it then runs passengerPanels for the gauges, chat and messages. The
 * controller's camera must be set before building, because the speed streaks are parented to it.
 */
#include "scenes/gameplay_hud.h"

#include "core/ui_manager.h"
#include "driving/cruise_controller.h"
#include "platform/animation.h"
#include "platform/rendering.h"
#include "platform/tween.h"
#include "route/message_system_controller.h"
#include "route/passenger_feedback_controller.h"
#include "route/passenger_msgs_controller.h"
#include "scenes/gameplay_helpers.h"

namespace scenes {

using engine::GameObject;
using engine::Vec2;
using platform::Color;
namespace widgets = platform::widgets;

namespace {

// The fourth number is opacity: panels in kGlass let the road show through, while the coloured
// buttons are almost solid.
const Color kGlass{0.06f, 0.08f, 0.12f, 0.74f};
const Color kBlue{0.2f, 0.52f, 0.95f, 0.96f};
const Color kGreen{0.2f, 0.68f, 0.34f, 0.96f};
const Color kGrey{0.32f, 0.35f, 0.4f, 0.96f};
const Color kRed{0.78f, 0.2f, 0.18f, 0.96f};

// The icon takes 55% of the button's size, so a 58 by 58 button gets a picture of about 32 by 32.
// The picture ignores raycasts so that a press on it reaches the button beneath.
platform::Button& iconButton(engine::Transform& parent, const char* name, const char* sprite, Vec2 anchor, Vec2 pos,
                             Vec2 size, Color color = kGlass) {
  auto& b = widgets::button(parent, name, "", anchor, pos, size, color);
  widgets::panel(b.transform(), "Icon", {0.5f, 0.5f}, {0, 0}, size * 0.55f, platform::colors::white, sprite)
      .raycastTarget = false;
  return b;
}

platform::Button& labelButton(engine::Transform& parent, const char* name, const char* label, Vec2 anchor, Vec2 pos,
                              Vec2 size, Color color) {
  auto& b = widgets::button(parent, name, label, anchor, pos, size, color);
  return b;
}

// A full-screen dimmer with a centred card; returns the card.
platform::Image& dialogue(engine::Transform& root, const char* name, const char* title, Vec2 size,
                          GameObject*& outRoot) {
  // The zero size is a placeholder, as stretch() then fits the dimmer to its parent. Callers get
  // two things: the card, to put widgets on, and the dimmer through outRoot, which is the object
  // to switch on and off.
  platform::Image& dim = widgets::panel(root, name, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.55f});
  platform::RectTransform::of(dim.gameObject()).stretch();
  platform::Image& card =
      widgets::panel(dim.transform(), "Card", {0.5f, 0.5f}, {0, 0}, size, {0.1f, 0.12f, 0.17f, 0.96f});
  auto& t = widgets::text(card.transform(), "Title", title, {0.5f, 1}, {0, -18}, {size.x - 40, 56}, 38);
  t.bold = true;
  // Every dialogue starts hidden. The card is a child of the dimmer, so one switch covers both.
  dim.gameObject().setActive(false);
  outRoot = &dim.gameObject();
  return card;
}

// An on/off switch: a button with two labelled pictures, one shown at a time.
void settingSwitch(engine::Transform& parent, const char* name, const char* label, Vec2 pos,
                   engine::Ref<GameObject>& onPicture, engine::Ref<GameObject>& offPicture,
                   std::function<void()> toggle) {
  // Both labels lie on the same spot, with "on" visible and "off" hidden at first. They are handed
  // back through the two references so that the owner of the setting can swap them; the press
  // itself only runs toggle and changes no picture here.
  auto& b = widgets::button(parent, name, "", {1, 1}, pos, {92, 40}, kGlass);
  auto& on = widgets::text(b.transform(), "On", std::string(label) + " <color=#6fe08a>on</color>", {0.5f, 0.5f}, {0, 0},
                           {92, 40}, 17);
  auto& off = widgets::text(b.transform(), "Off", std::string(label) + " <color=#ff8a80>off</color>", {0.5f, 0.5f},
                            {0, 0}, {92, 40}, 17);
  // Without this the labels, which cover the whole button, would take the press.
  on.raycastTarget = off.raycastTarget = false;
  onPicture = on.gameObject();
  offPicture = off.gameObject();
  off.gameObject().setActive(false);
  b.onClick.addListener(std::move(toggle));
}

// The flame a nitrous boost shows at each rear wheel, blowing backwards.
engine::TemplateRef nitrousFlame() {
  // The factory runs when a flame is needed, not here. At 60 particles a second living 0.35 s,
  // about 21 are alive at a time, each travelling 7 x 0.35 = 2.45 units while it shrinks, turns
  // from blue to orange and fades out.
  return engine::makeTemplate("NitrousFlame", []() -> GameObject& {
    GameObject& g = GameObject::create("NitrousFlame");
    g.transform().setLocalEulerAngles({-90, 0, 0});
    auto& p = g.addComponent<platform::ParticleSystem>();
    p.emissionRate = 60;
    p.startLifetime = 0.35f;
    p.startSpeed = 7;
    p.spreadAngle = 8;
    p.startSize = 0.35f;
    p.endSize = 0.05f;
    p.startColor = {0.35f, 0.6f, 1.0f, 0.95f};
    p.endColor = {1.0f, 0.45f, 0.1f, 0};
    return g;
  });
}

// The forward/reverse lever, the manual gear panel with its gear stick, the brake bar, cruise
// and nitrous, and the keyboard and controller routes to them.
// An authored tween sliding a widget's anchored height to y.
void slideTween(GameObject& o, const char* id, float y) {
  // The recipe is stored, not run: it builds the tween when asked, starting from wherever the
  // widget then is. Getter and setter both test the reference, because the widget may be gone
  // while the tween is still running.
  auto& tw = o.addComponent<platform::AuthoredTween>();
  tw.id = id;
  engine::Ref<platform::RectTransform> rt(platform::RectTransform::of(o));
  tw.recipe = [rt, y](platform::AuthoredTween& self) {
    return platform::Tweener::to([rt] { return rt ? rt->anchoredPosition.y : 0.0f; },
                                 [rt](float v) {
                                   if (rt) rt->anchoredPosition.y = v;
                                 },
                                 y, 0.35f, &self)
        .setEase(platform::Ease::OutBack);
  };
}

// An authored tween scaling a widget's height to h (0 hides it).
void popTween(GameObject& o, const char* id, float h) {
  // The target also sets the x and z scale to 1, so this suits widgets that open and close by
  // height alone, such as the speech bubble.
  auto& tw = o.addComponent<platform::AuthoredTween>();
  tw.id = id;
  tw.recipe = [h](platform::AuthoredTween& self) {
    return platform::Tweener::scale(self.transform(), {1, h, 1}, 0.25f).setEase(platform::Ease::OutQuad);
  };
}

// The passengers' gauges, their speech bubble, the chat log and the message panel.
void passengerPanels(engine::Transform& h) {
  // One object carries the feedback, message, sound and chat components, and the rest of the
  // function builds their widgets and wires them up.
  GameObject& passengers = widgets::object("PassengerFeedback", h);
  auto& pf = passengers.addComponent<PassengerFeedBackController>();
  auto& messages = passengers.addComponent<MessageSystemController>();
  passengers.addComponent<DrivingFeedbackSounds>();

  // Satisfaction smiley and hunger icon with their percentages.
  platform::Image& gauges = widgets::panel(h, "PassengerGauges", {0, 1}, {16, -252}, {300, 52}, kGlass);
  pf.PassengersSatisfactionImage = widgets::panel(gauges.transform(), "Smiley", {0, 0.5f}, {8, 0}, {40, 40},
                                                  {1.0f, 0.85f, 0.2f, 1}, "SmileySatisfied");
  auto& satisfaction = widgets::text(gauges.transform(), "Satisfaction", "100%", {0, 0.5f}, {54, 0}, {90, 40}, 24);
  satisfaction.alignment = platform::TextAnchor::MiddleLeft;
  pf.PassengersSatisfactionPercentText = satisfaction;
  pf.hungerImage = widgets::panel(gauges.transform(), "HungerIcon", {0, 0.5f}, {156, 0}, {36, 36},
                                  platform::colors::white, "Hunger");
  auto& hunger = widgets::text(gauges.transform(), "Hunger", "0%", {0, 0.5f}, {200, 0}, {90, 40}, 24);
  hunger.alignment = platform::TextAnchor::MiddleLeft;
  pf.PassengersHungerPercentText = hunger;

  // The speech bubble over the gauges.
  platform::Image& bubble = widgets::panel(h, "PassengerBubble", {0, 1}, {16, -312}, {420, 48}, {1, 1, 1, 0.92f});
  // Starts closed with zero height; the width stays 1, so the tweens below have height alone to
  // change.
  bubble.transform().setLocalScale({1, 0, 1});
  auto& said =
      widgets::text(bubble.transform(), "Said", "", {0.5f, 0.5f}, {0, 0}, {404, 44}, 19, {0.1f, 0.1f, 0.12f, 1});
  pf.psngrFeedBacksMsgsText = said;
  // Two tweens share the bubble and are told apart by id: psf11 opens it to height 1 and psf22
  // closes it to 0. Both must be added before the lookup below, which would otherwise find no
  // tween.
  popTween(bubble.gameObject(), "psf11", 1.0f);
  popTween(bubble.gameObject(), "psf22", 0.0f);
  pf.psngrFeedBacksMsgsDt = bubble.gameObject().getComponent<platform::AuthoredTween>();

  // The chat log, opened by its button; the red dot marks unread messages.
  auto& chat = passengers.addComponent<PassengerMsgsController>();
  platform::Image& chatPanel = widgets::panel(h, "ChatPanel", {0, 0.5f}, {16, -40}, {380, 300}, kGlass);
  // The chat closes by width, not by deactivation: an x scale of 0 hides the panel while its
  // object stays active. The button listener below reads this scale as the open or closed state.
  chatPanel.transform().setLocalScale({0, 1, 1});
  chat.chatTransform = chatPanel.transform();
  chat.psngrFeedBacksTransform = bubble.transform();
  GameObject& list = widgets::object("Messages", chatPanel.transform());
  platform::RectTransform::of(list).stretch(8, 8, 8, 8);
  list.addComponent<platform::LayoutGroup>();
  chat.MsgContainerParent = list.transform();
  // Makes a row template for one kind of sender. The inner lambda copies name and tint because it
  // runs after this call has returned; name is a bare pointer, so it must be a string literal or
  // otherwise outlive the template.
  auto msgTemplate = [](const char* name, Color tint) {
    return engine::makeTemplate(name, [name, tint]() -> GameObject& {
      GameObject& row = GameObject::create(name);
      platform::RectTransform::of(row).place({0, 1}, {0, 0}, {364, 40});
      row.addComponent<platform::Image>().color = tint;
      // Across the 364 wide row the picture covers 4 to 36 and the text 42 to 360, which leaves a
      // margin of 4 at both ends.
      widgets::panel(row.transform(), "Picture", {0, 0.5f}, {4, 0}, {32, 32}, platform::colors::white, "Circle");
      widgets::text(row.transform(), "Text", "", {0, 0.5f}, {42, 0}, {318, 38}, 16).alignment =
          platform::TextAnchor::MiddleLeft;
      return row;
    });
  };
  chat.passengerMsgPrefab = msgTemplate("PassengerMsg", {0.2f, 0.3f, 0.45f, 0.9f});
  chat.driverMsgPrefab = msgTemplate("DriverMsg", {0.2f, 0.42f, 0.25f, 0.9f});
  chat.passengersProfileIcons = {"Circle", "Heart", "Star"};
  chat.driverProfileIcon = "Wheel";
  auto& chatButton = labelButton(h, "ChatButton", "Chat", {0, 1}, {326, -256}, {80, 44}, kGlass);
  platform::Image& unread =
      widgets::panel(chatButton.transform(), "Unread", {1, 1}, {-4, -4}, {14, 14}, platform::colors::red, "Circle");
  unread.gameObject().setActive(false);
  // The chat and the passenger feedback share this one dot, so either can mark a message as
  // unread.
  chat.notificationIcon = unread.gameObject();
  pf.notificationIcon = unread.gameObject();
  engine::Ref<engine::Transform> chatRef(chatPanel.transform());
  engine::Ref<GameObject> unreadRef(unread.gameObject());
  // Toggles by the panel's own scale, with no separate flag that could drift from it: an x scale
  // of 1 counts as open and becomes 0, and 0 becomes 1. The unread dot is cleared on closing as
  // well as on opening.
  chatButton.onClick.addListener([chatRef, unreadRef] {
    if (!chatRef) return;
    const bool open = chatRef->localScale().x > 0.5f;
    chatRef->setLocalScale({open ? 0.0f : 1.0f, 1, 1});
    if (unreadRef) unreadRef->setActive(false);
  });

  // The message panel slides down from above the screen and back.
  platform::Image& panel = widgets::panel(h, "MessagePanel", {0.5f, 1}, {0, 80}, {640, 56}, kGlass);
  auto& msg = widgets::text(panel.transform(), "Msg", "", {0.5f, 0.5f}, {0, 0}, {620, 52}, 24);
  msg.bold = true;
  messages.Msgtext = msg;
  // Msg1 brings the panel down to y -92 and Msg2 returns it to 80, the height it was created at.
  // If the resting height changes, Msg2 must change with it. As with the bubble, the tweens have
  // to exist before panelTween is looked up.
  slideTween(panel.gameObject(), "Msg1", -92.0f);
  slideTween(panel.gameObject(), "Msg2", 80.0f);
  messages.panelTween = panel.gameObject().getComponent<platform::AuthoredTween>();
  auto& source = panel.gameObject().addComponent<platform::AudioSource>();
  messages.audioSrcToPlaySounds = source;
  messages.infoMsgSound = platform::AudioClips::find("Chime");
  messages.fineMsgSound = platform::AudioClips::find("Fail");
}

// Builds each driving control in the same pattern: make the widget, add its component, give the
// component its pictures, bind the press, then register it in shortcuts for the keys. The engine
// button comes from the caller, already bound to StartEngineNow.
void drivingControls(engine::Transform& h, engine::Transform& canvasRoot, engine::Ref<GameControllerScript> c,
                     platform::Button& engineButton) {
  auto& shortcuts = canvasRoot.gameObject().addComponent<DrivingControlShortcuts>();
  shortcuts.controller = c;
  auto& engine = engineButton.gameObject().addComponent<EngineButton>();
  shortcuts.engineButton = engine;
  engine::Ref<EngineButton> engineRef(engine);
  // A second listener on the same button: the caller's starts the engine, this one marks the
  // button pressed. The engine key makes the same two calls through the two shortcut behaviours.
  engineButton.onClick.addListener([engineRef] {
    if (engineRef) engineRef->GetPressed();
  });

  // Lever: D at the top, R at the bottom; a press toggles.
  auto& lever = labelButton(h, "GearLever", "", {1, 0.5f}, {-290, -10}, {62, 150}, kGlass);
  // The letters, track and knob all ignore raycasts, so a press anywhere on the lever reaches the
  // lever button.
  widgets::text(lever.transform(), "D", "D", {0.5f, 1}, {0, -2}, {60, 28}, 22).raycastTarget = false;
  widgets::text(lever.transform(), "R", "R", {0.5f, 0}, {0, 2}, {60, 28}, 22).raycastTarget = false;
  platform::Image& track = widgets::panel(lever.transform(), "Track", {0.5f, 0.5f}, {0, 0}, {12, 84}, {0, 0, 0, 0.6f});
  track.raycastTarget = false;
  platform::Image& knob = widgets::panel(track.transform(), "Handle", {0.5f, 0.5f}, {0, 0}, {40, 24}, kGreen, "Circle");
  knob.raycastTarget = false;
  // The scrollbar is a display, not an input: it places the knob and cannot be dragged. It runs
  // from top to bottom, matching D above and R below, and GearButton is given it to move.
  auto& bar = track.gameObject().addComponent<platform::Scrollbar>();
  bar.direction = platform::SlideDirection::TopToBottom;
  bar.handleRect = platform::RectTransform::of(knob.gameObject());
  bar.interactable = false;
  // Despite its name, GearButton's button field takes this vehicle gear control and not the
  // widget. The same control also feeds the manual gear label further down.
  auto& gearControl = lever.gameObject().addComponent<engine::VehicleGearControl>();
  auto& gear = lever.gameObject().addComponent<GearButton>();
  gear.scrollbar = bar;
  gear.gearHandle = knob;
  gear.button = gearControl;
  engine::Ref<GearButton> gearRef(gear);
  lever.onClick.addListener([gearRef] {
    if (gearRef) gearRef->ClickButton();
  });
  shortcuts.gearLever = gear;

  // Manual gears: shown only when the gearbox is manual, with the gear stick in its gate.
  GameObject& manual = widgets::object("ManualGears", h);
  platform::RectTransform::of(manual).place({1, 0.5f}, {-370, -10}, {90, 150});
  // The group lets GearboxController treat the whole panel, buttons and gate, as one unit.
  auto& group = manual.addComponent<platform::CanvasGroup>();
  // The shift buttons go straight to the vehicle and bypass the lever. The vehicle is looked up at
  // each press, so none has to exist while the HUD is built, and a press without one does nothing.
  labelButton(manual.transform(), "ShiftUp", "+", {0.5f, 1}, {0, 0}, {60, 40}, kGlass).onClick.addListener([] {
    if (auto* v = engine::VehiclePhysics::playerVehicle()) v->shiftUp();
  });
  labelButton(manual.transform(), "ShiftDown", "-", {0.5f, 0}, {0, 0}, {60, 40}, kGlass).onClick.addListener([] {
    if (auto* v = engine::VehiclePhysics::playerVehicle()) v->shiftDown();
  });
  platform::Image& gate = widgets::panel(manual.transform(), "Gate", {0.5f, 0.5f}, {0, 0}, {84, 56}, {0, 0, 0, 0.5f});
  gate.raycastTarget = false;
  auto& label = widgets::text(gate.transform(), "GearLabel", "N", {0, 0.5f}, {2, 0}, {22, 30}, 18);
  label.raycastTarget = false;
  platform::Image& stick = widgets::panel(gate.transform(), "Stick", {0.5f, 0.5f}, {0, 0}, {14, 14}, kGreen, "Circle");
  stick.raycastTarget = false;
  auto& animator = stick.gameObject().addComponent<platform::Animator>();
  // The H gate: reverse left, then 1/2, 3/4, 5/6 up and down.
  const engine::Vec3 slots[7] = {{-24, -18, 0}, {-8, 18, 0}, {-8, -18, 0}, {8, 18, 0},
                                 {8, -18, 0},   {24, 18, 0}, {24, -18, 0}};
  // The index in slots is the GearNumber value, so the order of the table matters. Slot 0 is
  // reverse at x -24; a GearNumber of 3 selects "Gear3" at (8, 18), the top of the next column but
  // one. The outermost slots keep the 14 wide stick inside the 84 by 56 gate: 24 + 7 = 31 of 42
  // sideways and 18 + 7 = 25 of 28 upwards.
  for (int i = 0; i < 7; ++i) {
    const std::string state = "Gear" + std::to_string(i);
    animator.addState(state, {slots[i], {0, 0, 0}, {1, 1, 1}}, 0.15f);
    // Each transition names a target and the value that selects it but no source state.
    platform::Animator::Transition t;
    t.to = state;
    t.intName = "GearNumber";
    t.intValue = i;
    animator.addTransition(t);
  }
  engine::Ref<platform::Text> labelRef(label);
  // The control sits on the lever and the label in the manual panel; this callback joins them. The
  // label is captured as a reference and tested, since the control could outlive it.
  gearControl.onDisplayChanged = [labelRef](const std::string& text) {
    if (labelRef) labelRef->setText(text);
  };
  auto& box = manual.addComponent<GearboxController>();
  box.animatorController = animator;
  box.gearLabel = label;
  box.canvasGroup = group;

  // Brake bar above the pedals: fills while the brake is held at speed.
  platform::Slider& brakeBar = widgets::slider(h, "BrakeBar", {1, 0}, {-190, 196}, {140, 18});
  // Shows the braking and cannot be dragged.
  brakeBar.interactable = false;
  auto& brakes = brakeBar.gameObject().addComponent<BrakeControllerForBusSimulator>();
  brakes.brakeBarSlider = brakeBar;
  shortcuts.brakeBar = brakes;
  // BrakeButton shares the bar's object. DrivingControlShortcuts calls both when the pedal goes
  // down and again when it comes up.
  shortcuts.brakeButton = brakeBar.gameObject().addComponent<BrakeButton>();

  // Cruise: the button pulses yellow while cruise holds the speed.
  auto& cruiseButton = labelButton(h, "CruiseButton", "Cruise", {1, 0.5f}, {-154, -16}, {110, 52}, kGlass);
  auto& cruise = cruiseButton.gameObject().addComponent<CruiseController>();
  auto* cruiseImage = cruiseButton.gameObject().getComponent<platform::Image>();
  cruise.myImage = cruiseImage;
  auto& pulse = cruiseButton.gameObject().addComponent<platform::AuthoredTween>();
  pulse.id = "Cruise";
  engine::Ref<platform::Image> cruiseImageRef(cruiseImage);
  // Starts from white, then tweens the blue channel alone from 1 to 0.1 and back without end.
  // Green follows as 0.85 + 0.15 x blue, so it drops just from 1 to 0.865 and the button turns
  // yellow, not dark. The pulse also replaces the button's glass colour and makes it opaque.
  pulse.recipe = [cruiseImageRef](platform::AuthoredTween& tw) {
    if (cruiseImageRef) cruiseImageRef->color = platform::colors::white;
    return platform::Tweener::to([cruiseImageRef] { return cruiseImageRef ? cruiseImageRef->color.z : 1.0f; },
                                 [cruiseImageRef](float b) {
                                   if (cruiseImageRef) cruiseImageRef->color = {1.0f, 0.85f + 0.15f * b, b, 1.0f};
                                 },
                                 0.1f, 0.5f, &tw)
        .setLoops(-1, platform::LoopType::Yoyo);
  };
  cruise.mydt = pulse;
  engine::Ref<CruiseController> cruiseRef(cruise);
  cruiseButton.onClick.addListener([cruiseRef] {
    if (cruiseRef) cruiseRef->setCruise();
  });

  // Nitrous: the gauge fills under the button; flames at the rear wheels while boosting.
  auto& nosButton = labelButton(h, "NitroButton", "NOS", {1, 0.5f}, {-154, -76}, {110, 52}, kGlass);
  platform::Image& gauge =
      widgets::panel(nosButton.transform(), "Gauge", {0.5f, 0}, {0, 4}, {98, 8}, {0.35f, 0.6f, 1.0f, 1});
  // The filled type is what makes the fill amount visible: the bar is cropped, not resized. It
  // starts empty.
  gauge.type = platform::ImageType::Filled;
  gauge.raycastTarget = false;
  gauge.setFillAmount(0);
  auto& nos = nosButton.gameObject().addComponent<NosController>();
  nos.NosAmount = gauge;
  nos.toSpawnWithTyres = nitrousFlame();
  nos.nosClip = platform::AudioClips::find("DoorHiss");
  // Without a camera at this moment no streaks are made and speedLines stays unset, so the
  // controller needs its camera before the HUD is built.
  if (c && c->cameraObj) {
    // Streaks rushing past the chase camera while boosting.
    GameObject& lines = GameObject::create("SpeedLines", &c->cameraObj->transform());
    // Starts 9 units in front of the camera and moves with it. The streaks live 0.3 s at speed 30,
    // so they cover those same 9 units before they fade.
    lines.transform().setLocalPosition({0, 0, 9});
    lines.transform().setLocalEulerAngles({-90, 0, 0});
    auto& p = lines.addComponent<platform::ParticleSystem>();
    // Silent until started, unlike the wheel flames, which leave this setting at its default.
    p.playOnAwake = false;
    p.emissionRate = 80;
    p.startLifetime = 0.3f;
    p.startSpeed = 30;
    p.spreadAngle = 40;
    p.startSize = 0.06f;
    p.endSize = 0.02f;
    p.startColor = {1, 1, 1, 0.7f};
    p.endColor = {1, 1, 1, 0};
    nos.speedLines = p;
  }
  engine::Ref<NosController> nosRef(nos);
  nosButton.onClick.addListener([nosRef] {
    if (nosRef) nosRef->UseNOS();
  });
  shortcuts.nitrous = nos;

  passengerPanels(h);
}

} // namespace

// Fills the controller's widget fields as it goes. The listeners copy c, a reference object, and
// not gc itself, so a press after the controller is gone does nothing.
void buildGameplayHud(GameControllerScript& gc) {
  engine::Ref<GameControllerScript> c(gc);
  platform::Canvas& canvas = platform::Canvas::create("HUD", 0);
  engine::Transform& root = canvas.transform();

  GameObject& hud = widgets::object("HudPanel", root);
  platform::RectTransform::of(hud).stretch();
  gc.hudPanel = hud;
  engine::Transform& h = hud.transform();

  // Points and level number.
  platform::Image& score = widgets::panel(h, "ScorePanel", {0, 1}, {16, -16}, {300, 96}, kGlass);
  widgets::text(score.transform(), "PointsLabel", "Points", {0, 1}, {16, -10}, {110, 40}, 24).alignment =
      platform::TextAnchor::MiddleLeft;
  auto& points =
      widgets::text(score.transform(), "Points", "500", {0, 1}, {116, -10}, {170, 40}, 30, {1.0f, 0.83f, 0.3f, 1});
  points.bold = true;
  points.alignment = platform::TextAnchor::MiddleLeft;
  // The points and time components each sit on the very text they write to.
  points.gameObject().addComponent<PointsController>().myPointsText = points;
  auto& level = widgets::text(score.transform(), "LevelNumber", "Level 1", {0, 1}, {16, -54}, {270, 32}, 21,
                              {0.85f, 0.88f, 0.93f, 1});
  level.alignment = platform::TextAnchor::MiddleLeft;
  gc.levelNumber = level;
  auto& seats = widgets::text(h, "PassengersInBus", "", {0, 1}, {24, -118}, {280, 28}, 19);
  seats.alignment = platform::TextAnchor::MiddleLeft;
  gc.PassengerSittngInBusText = seats;

  // Level timer.
  platform::Image& timer = widgets::panel(h, "TimerPanel", {0.5f, 1}, {0, -16}, {170, 62}, kGlass);
  auto& timerText = widgets::text(timer.transform(), "Timer", "00:00", {0.5f, 0.5f}, {0, 0}, {170, 62}, 36);
  timerText.bold = true;
  timerText.gameObject().addComponent<TimeController>().timerText = timerText;
  // The controller gets the whole timer panel, so that hiding it takes the background along with
  // the digits.
  gc.timerObj = timer.gameObject();

  // Minimap: the top-down camera's picture.
  platform::Image& mapFrame = widgets::panel(h, "Minimap", {1, 1}, {-16, -16}, {210, 210}, {0.93f, 0.94f, 0.96f, 1});
  platform::Image& map =
      widgets::panel(mapFrame.transform(), "Map", {0.5f, 0.5f}, {0, 0}, {196, 196}, platform::colors::white);
  // Shows a texture by name, so the name must match the one the minimap camera draws into.
  map.texture = "Minimap";
  map.raycastTarget = false;
  // The pin can stay fixed in the centre because MinimapFollow keeps the camera above the player
  // and turned with it: the map moves, the pin does not.
  widgets::panel(mapFrame.transform(), "PlayerPin", {0.5f, 0.5f}, {0, 0}, {22, 22}, {0.95f, 0.25f, 0.2f, 1}, "Pin")
      .raycastTarget = false;
  gc.minimap = mapFrame.gameObject();

  // Pause, skip and the engine, lights and hazard buttons.
  iconButton(h, "PauseButton", "Pause", {1, 1}, {-238, -16}, {58, 58}).onClick.addListener([c] {
    if (c) c->pauseGame();
  });
  // Kept in a variable because drivingControls adds the engine component to it later.
  auto& engineButton = labelButton(h, "EngineButton", "START", {1, 0.5f}, {-24, 50}, {120, 64}, kGreen);
  engineButton.onClick.addListener([c] {
    if (c) c->StartEngineNow();
  });
  labelButton(h, "LightsButton", "Lights", {1, 0.5f}, {-24, -16}, {120, 52}, kGlass).onClick.addListener([c] {
    if (c) c->frontLights();
  });
  labelButton(h, "HazardButton", "Hazard", {1, 0.5f}, {-24, -76}, {120, 52}, kGlass).onClick.addListener([c] {
    if (c) c->doubleInd();
  });
  labelButton(h, "SkipButton", "Skip level", {0, 1}, {16, -150}, {150, 44}, kGrey).onClick.addListener([c] {
    if (c) c->CallSkipLevelAd();
  });

  // Setting switches under the minimap.
  settingSwitch(h, "SoundSwitch", "Sound", {-216, -236}, gc.soundOn, gc.soundOff, [c] {
    if (c) c->switchSoundStatus();
  });
  settingSwitch(h, "MusicSwitch", "Music", {-116, -236}, gc.musicOn, gc.musicOff, [c] {
    if (c) c->switchMusicStatus();
  });
  settingSwitch(h, "VibrationSwitch", "Vibra", {-16, -236}, gc.vibOn, gc.vibOff, [c] {
    if (c) c->switchVibrationStatus();
  });

  // Dashboard lamps the vehicle's lights switch on and off.
  auto lamp = [&](const char* name, const char* sprite, Vec2 pos, Color color) {
    // Lamps start dark, that is inactive, and let presses through. The returned reference goes
    // into the controller field for that light.
    platform::Image& img = widgets::panel(h, name, {0.5f, 0}, pos, {40, 40}, color, sprite);
    img.raycastTarget = false;
    img.gameObject().setActive(false);
    return engine::Ref<GameObject>(img.gameObject());
  };
  gc.leftIndImage = lamp("LeftIndicatorLamp", "ArrowLeft", {-120, 190}, {0.3f, 0.95f, 0.4f, 1});
  gc.rightIndImage = lamp("RightIndicatorLamp", "ArrowRight", {120, 190}, {0.3f, 0.95f, 0.4f, 1});
  gc.doubleIndImage = lamp("HazardLamp", "Star", {0, 190}, {1.0f, 0.6f, 0.2f, 1});
  gc.fullLightImage = lamp("HeadlightLamp", "Glow", {-60, 190}, {0.4f, 0.7f, 1.0f, 1});
  drivingControls(h, root, c, engineButton);

  // Reverse hint and the parking bar.
  platform::Image& reverse = widgets::panel(h, "ReverseIndication", {0.5f, 0.5f}, {0, 140}, {300, 56}, kRed);
  widgets::text(reverse.transform(), "Text", "Reverse!", {0.5f, 0.5f}, {0, 0}, {300, 56}, 30).bold = true;
  reverse.gameObject().setActive(false);
  gc.reverseIndication = reverse.gameObject();
  platform::Image& bar = widgets::panel(h, "ParkingBar", {0.5f, 0.5f}, {0, 90}, {320, 26}, kGlass);
  platform::Image& fill = widgets::panel(bar.transform(), "Fill", {0, 0.5f}, {4, 0}, {312, 18}, {0.3f, 0.9f, 0.45f, 1});
  // The pivot on the left edge makes the x of 4 the left margin; with a width of 312 in a 320 bar,
  // 4 remain on the right too.
  platform::RectTransform::of(fill.gameObject()).pivot = {0, 0.5f};
  fill.type = platform::ImageType::Filled;
  fill.setFillAmount(0);
  bar.gameObject().setActive(false);
  // Two fields for one widget: the bar is switched on and off, the fill shows the progress.
  gc.parkingBar = bar.gameObject();
  gc.parkingBarFill = fill;

  // Frame diagnostics (time scale and fixed step).
  auto& diag = widgets::text(h, "TimeScale", "", {0, 0}, {12, 6}, {260, 20}, 13, {1, 1, 1, 0.45f});
  diag.alignment = platform::TextAnchor::MiddleLeft;
  diag.raycastTarget = false;
  gc.timeScaleText = diag;

  // Parented to the canvas root and not to the HUD panel, so the black bars can be shown while the
  // panel is hidden.
  GameObject& bars = widgets::object("TopBottomBar", root);
  platform::RectTransform::of(bars).stretch();
  widgets::panel(bars.transform(), "Top", {0.5f, 1}, {0, 0}, {1280, 70}, {0, 0, 0, 0.85f});
  widgets::panel(bars.transform(), "Bottom", {0.5f, 0}, {0, 0}, {1280, 70}, {0, 0, 0, 0.85f});
  bars.setActive(false);
  gc.topBottomBar = bars;

  platform::buildOnScreenControls(canvas);

  // Dialogues on a canvas above the HUD.
  platform::Canvas& dialogs = platform::Canvas::create("Dialogues", 10);
  engine::Transform& d = dialogs.transform();
  // dialogue() sets this pointer before it returns, so it can be dereferenced below.
  GameObject* pauseRoot = nullptr;
  platform::Image& pause = dialogue(d, "PauseDialogue", "Paused", {460, 330}, pauseRoot);
  // The numbers are the controller's action codes, shared with GameplayShortcuts: 2 goes on, 1
  // restarts, 0 leaves for the menu. Changing one means changing the keys as well.
  labelButton(pause.transform(), "Resume", "Resume", {0.5f, 1}, {0, -96}, {300, 58}, kGreen).onClick.addListener([c] {
    if (c) c->pauseElements(2);
  });
  labelButton(pause.transform(), "Restart", "Restart", {0.5f, 1}, {0, -166}, {300, 58}, kBlue).onClick.addListener([c] {
    if (c) c->pauseElements(1);
  });
  labelButton(pause.transform(), "Menu", "Main menu", {0.5f, 1}, {0, -236}, {300, 58}, kGrey).onClick.addListener([c] {
    if (c) c->pauseElements(0);
  });
  // The root, not the card, goes to the controller, so the dimmer appears together with the
  // buttons.
  gc.pauseDialogue = *pauseRoot;

  GameObject* clearRoot = nullptr;
  platform::Image& clear = dialogue(d, "LevelClearDialogue", "Level cleared!", {520, 400}, clearRoot);
  auto& cash = widgets::text(clear.transform(), "Score", "", {0.5f, 1}, {0, -84}, {460, 44}, 28, {1, 0.85f, 0.3f, 1});
  gc.levelClearScore = cash;
  auto& twice = labelButton(clear.transform(), "DoubleReward", "Double reward", {0.5f, 1}, {0, -142}, {300, 52},
                            {0.85f, 0.55f, 0.1f, 0.96f});
  twice.onClick.addListener([c] {
    if (c) c->DoubleReward();
  });
  gc.doubleRewardButton = twice.gameObject();
  // Both fields point to the same button, so hiding it through either one hides it for both.
  gc.watchvideo = twice.gameObject();
  labelButton(clear.transform(), "Next", "Next level", {0.5f, 1}, {0, -206}, {300, 58}, kGreen)
      .onClick.addListener([c] {
        if (c) c->levelClearMenu(2);
      });
  // Restart and Menu share a row: 150 wide at centres -80 and 80, they cover -155 to -5 and 5 to
  // 155, with a gap of 10.
  labelButton(clear.transform(), "Restart", "Play again", {0.5f, 1}, {-80, -280}, {150, 54}, kBlue)
      .onClick.addListener([c] {
        if (c) c->levelClearMenu(1);
      });
  labelButton(clear.transform(), "Menu", "Menu", {0.5f, 1}, {80, -280}, {150, 54}, kGrey).onClick.addListener([c] {
    if (c) c->levelClearMenu(0);
  });
  gc.levelClearDialogue = *clearRoot;

  GameObject* failRoot = nullptr;
  platform::Image& fail = dialogue(d, "GameOverDialogue", "Level failed", {460, 280}, failRoot);
  // A failed level offers codes 1 and 0 and no way on to the next level, which is why the submit
  // key restarts here.
  labelButton(fail.transform(), "Restart", "Try again", {0.5f, 1}, {0, -104}, {300, 58}, kBlue)
      .onClick.addListener([c] {
        if (c) c->gameOverMenu(1);
      });
  labelButton(fail.transform(), "Menu", "Main menu", {0.5f, 1}, {0, -176}, {300, 58}, kGrey).onClick.addListener([c] {
    if (c) c->gameOverMenu(0);
  });
  gc.gameOverDialogue = *failRoot;

  // Loading screen and the no-internet notice cover everything.
  platform::Canvas& top = platform::Canvas::create("Overlays", 20);
  platform::Image& loading =
      widgets::panel(top.transform(), "LoadingScreen", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.07f, 0.09f, 0.13f, 1});
  // Left active, unlike the dialogues, so it covers the screen from the moment it is built until
  // it is switched off through gc.loadingScreen.
  platform::RectTransform::of(loading.gameObject()).stretch();
  widgets::text(loading.transform(), "Text", "Loading...", {0.5f, 0.5f}, {0, 0}, {600, 80}, 44).bold = true;
  gc.loadingScreen = loading.gameObject();
  GameObject* noNetRoot = nullptr;
  platform::Image& noNet = dialogue(top.transform(), "NoInternetCanvas", "No internet", {480, 240}, noNetRoot);
  widgets::text(noNet.transform(), "Text", "Connect to the internet to watch a video.", {0.5f, 1}, {0, -86}, {440, 40},
                20);
  // This notice closes itself and needs no controller call, so its button captures the notice's
  // own root.
  engine::Ref<GameObject> noNetRef(*noNetRoot);
  labelButton(noNet.transform(), "Close", "OK", {0.5f, 0}, {0, 24}, {160, 52}, kBlue).onClick.addListener([noNetRef] {
    if (noNetRef) noNetRef->setActive(false);
  });
  gc.NoInternetCanvas = *noNetRoot;
}

} // namespace scenes
