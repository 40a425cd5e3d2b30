// The HUD and the camera as the player meets them in the gameplay scene: a folded chat log or
// speech bubble hands the renderer nothing, the camera key steps through the four views, the
// first screen says how to start the engine and the engine button reads START or STOP, and a
// hit on something solid thumps and shakes the view by how hard it was.

#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "core/game_controller_script.h"
#include "core/level.h"
#include "core/time_controller.h"
#include "driving/camera_view_cycle.h"
#include "driving/cruise_controller.h"
#include "driving/engine_start_prompt.h"
#include "driving/impact_feedback.h"
#include "platform/audio.h"
#include "platform/camera_rig.h"
#include "platform/physics.h"
#include "platform/presentation/ui_tree.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "platform/window.h"
#include "route/bus_stop_parking.h"
#include "route/passenger_feedback_controller.h"
#include "route/passenger_msgs_controller.h"
#include "support/gameplay_fixture.h"

using namespace engine;
using View = CameraViewCycle::View;

namespace {

// The helpers judge what is hidden by the items collectUi returns, not by active flags, so a
// folded panel that is still active has to leave that list to pass.
class GameplayHudFeedbackTest : public testing_support::GameplaySceneFixture {
protected:
  // The presentation goes in while the fixture is constructed, so it stands before a test body
  // calls play().
  GameplayHudFeedbackTest() {
    platform::PresentationConfig c;
    c.width = 1280;
    c.height = 720;
    platform::Presentation::install(eng(), c);
  }
  // Cranking takes time, so the key press is followed by two seconds before the engine is checked.
  // The ASSERT returns from this helper only, and the calling test carries on after it.
  void startEngine() {
    press(actions::kEngine);
    seconds(2);
    ASSERT_TRUE(VehiclePhysics::playerVehicle()->engineRunning());
  }
  // The graphics the renderer is handed this frame that lie under `root`.
  static int drawnUnder(const Transform& root) {
    int n = 0;
    for (const platform::detail::UiItem& item : platform::detail::collectUi()) {
      const Transform& t = item.graphic->transform();
      // The graphic on `root` itself counts along with those below it, so a result of 0 means that
      // neither is handed over.
      if (&t == &root || t.isChildOf(root)) ++n;
    }
    return n;
  }
  static int textsDrawnSaying(const std::string& said) {
    int n = 0;
    // The whole string has to match, and the cast passes over graphics that are not texts.
    for (const platform::detail::UiItem& item : platform::detail::collectUi())
      if (const auto* t = dynamic_cast<const platform::Text*>(item.graphic); t && t->text == said) ++n;
    return n;
  }
  // The path is relative to the HUD panel: "EngineButton/Text" looks up
  // "HUD/HudPanel/EngineButton/Text". The check is an EXPECT because gtest's ASSERT cannot be used
  // in a function that returns a value.
  static GameObject& hudObject(const std::string& path) {
    GameObject* go = GameObject::find("HUD/HudPanel/" + path);
    EXPECT_NE(go, nullptr) << path;
    return *go;
  }
};

TEST_F(GameplayHudFeedbackTest, AFoldedChatLogAndSpeechBubbleDrawNothing) {
  play(0);
  PassengerMsgsController* chat = PassengerMsgsController::instance.get();
  ASSERT_NE(chat, nullptr);
  Transform& log = *chat->chatTransform;
  for (int i = 0; i < 10; ++i) {
    chat->createNewPassengerMsg("Row number " + std::to_string(i));
    frames(1);
  }
  // Ten rows exist while the log is folded, so the zero that follows comes from the folding and
  // not from an empty log.
  ASSERT_EQ(chat->MsgContainerParent->childCount(), 10);
  EXPECT_EQ(drawnUnder(log), 0) << "the log starts folded";
  // The log folds by its scale, so setting the scale to one opens it here without the chat button.
  log.setLocalScale(vec3::one);
  frames(1);
  EXPECT_GT(drawnUnder(*chat->MsgContainerParent), 10) << "open, the rows and their texts draw";
  chat->hidechat();
  frames(1);
  EXPECT_EQ(drawnUnder(log), 0) << "folded again, not a letter of it draws";

  auto* passengers = hudObject("PassengerFeedback").getComponent<PassengerFeedBackController>();
  ASSERT_NE(passengers, nullptr);
  const std::string said = "What a smooth ride!";
  passengers->showPassengerMsg(said);
  // The bubble is looked at about 1 s and 6 s after the message: it must be open at the first look
  // and gone by the second.
  seconds(1);
  EXPECT_GE(textsDrawnSaying(said), 1) << "the bubble shows what was said";
  seconds(5);
  EXPECT_EQ(textsDrawnSaying(said), 0) << "the bubble has folded away and its words with it";
  EXPECT_EQ(drawnUnder(hudObject("PassengerBubble").transform()), 0);
}

TEST_F(GameplayHudFeedbackTest, TheCameraKeyStepsThroughTheFourViews) {
  GameControllerScript& gc = play(0);
  startEngine();
  seconds(1.5); // the opening view has handed over to the chase view
  VehiclePhysics& bus = *VehiclePhysics::playerVehicle();
  auto* views = gc.cameraObj->getComponent<CameraViewCycle>();
  ASSERT_NE(views, nullptr);
  ASSERT_EQ(views->view(), View::Chase);
  const Transform& eye = gc.mainCamera->transform();
  const Vec3 busForward = bus.transform().forward();
  // Gives the eye's position in the bus's own frame, worked out anew at each call: x is sideways,
  // y is up and z is forward, so a negative z lies behind the bus.
  auto local = [&] { return bus.transform().inverseTransformPoint(eye.position()); };
  const Vec3 chase = local();
  EXPECT_LT(chase.z, -8.0f) << "behind the bus";
  EXPECT_GT(chase.y, 2.0f) << "and above it";
  EXPECT_GT(glm::dot(eye.forward(), busForward), 0.8f);

  // The camera action: the C key, or the right stick's press on a controller.
  press(actions::kCamera);
  // A single frame is allowed for the change, so the eye must already be at its new place and not
  // still gliding there.
  frames(1);
  ASSERT_EQ(views->view(), View::FarChase);
  const Vec3 far = local();
  // Both depths are negative, so "further back" means a smaller number: with the chase eye at z =
  // -10, the far one must be below -15.
  EXPECT_LT(far.z, chase.z * 1.5f) << "further back";
  EXPECT_GT(far.y, chase.y * 1.5f) << "and higher";
  EXPECT_GT(glm::dot(eye.forward(), busForward), 0.7f);

  press(actions::kCamera);
  frames(1);
  ASSERT_EQ(views->view(), View::DriverSeat);
  const Vec3 seat = local();
  // The cab's limits come from the vehicle's definition, with its origin taken as the middle of
  // its length and width. For a 12 m bus the seat must have z between 3 and 6.
  const VehicleDefinition& def = vehicleDefinition(VehicleKind::Bus);
  EXPECT_LT(std::abs(seat.x), def.width / 2) << "inside the cab";
  EXPECT_GT(seat.y, def.groundClearance);
  EXPECT_LT(seat.y, def.height);
  EXPECT_GT(seat.z, def.length / 4) << "at the front";
  EXPECT_LT(seat.z, def.length / 2) << "behind the windscreen";
  EXPECT_GT(glm::dot(eye.forward(), busForward), 0.95f) << "looking out ahead";

  press(actions::kCamera);
  frames(1);
  ASSERT_EQ(views->view(), View::TopDown);
  EXPECT_GT(local().y, 30.0f);
  // Only the horizontal offset is measured, so the eye may be up to 1 m off the bus's vertical
  // axis at whatever height it has.
  EXPECT_NEAR(std::hypot(local().x, local().z), 0.0f, 1.0f) << "straight above";
  EXPECT_GT(glm::dot(eye.forward(), -vec3::up), 0.99f) << "looking straight down";

  press(actions::kCamera);
  frames(2);
  EXPECT_EQ(views->view(), View::Chase) << "round to the chase view again";
  // Both positions are relative to the bus, so the fourth press must bring back the same placing
  // behind it, to within half a metre.
  EXPECT_NEAR(glm::distance(local(), chase), 0.0f, 0.5f);
}

TEST_F(GameplayHudFeedbackTest, TheFirstScreenSaysHowToStartAndTheButtonReadsStartOrStop) {
  play(0);
  GameObject& hint = hudObject("StartHint");
  auto& label = *hudObject("EngineButton/Text").getComponent<platform::Text>();
  const auto& hintText = *hint.transform().child(0)->gameObject().getComponent<platform::Text>();
  // activeInHierarchy also needs the parents to be on, so the hint really shows. The later checks
  // with activeSelf look at the hint's own switch.
  EXPECT_TRUE(hint.activeInHierarchy());
  EXPECT_NE(hintText.text.find("<b>I</b>"), std::string::npos) << "the hint names the key";
  EXPECT_NE(hintText.text.find("START"), std::string::npos) << "and the button";
  EXPECT_EQ(label.text, EngineStartPrompt::kStartLabel);

  press(actions::kEngine);
  EXPECT_EQ(label.text, EngineStartPrompt::kStopLabel) << "cranking already reads STOP";
  EXPECT_FALSE(hint.activeSelf());
  seconds(2);
  VehiclePhysics& bus = *VehiclePhysics::playerVehicle();
  ASSERT_TRUE(bus.engineRunning());
  EXPECT_EQ(label.text, EngineStartPrompt::kStopLabel);

  press(actions::kEngine);
  EXPECT_FALSE(bus.engineRunning()) << "STOP stops the engine";
  EXPECT_EQ(label.text, EngineStartPrompt::kStartLabel);
  EXPECT_FALSE(hint.activeSelf()) << "the hint is for the first start only";
  press(actions::kEngine);
  seconds(2);
  EXPECT_TRUE(bus.engineRunning()) << "and START starts it again";
  EXPECT_EQ(label.text, EngineStartPrompt::kStopLabel);
}

TEST_F(GameplayHudFeedbackTest, BeforeTheStartTheTimerShowsTheLevelsTime) {
  struct Case {
    int level;
    bool timed;
  };
  // The timed level runs first, and each case loads the scene afresh through play(), so nothing
  // fetched from the scene is kept from one case to the next.
  for (const Case c : {Case{3, true}, Case{0, false}}) {
    SCOPED_TRACE(c.level);
    GameControllerScript& gc = play(c.level);
    ASSERT_TRUE(gc.level);
    ASSERT_EQ(gc.level->useTimer, c.timed);
    ASSERT_TRUE(gc.timerObj);
    EXPECT_EQ(gc.timerObj->activeSelf(), c.timed) << "a level without a time limit shows no timer";
    if (c.timed) {
      const auto& timer = *hudObject("TimerPanel/Timer").getComponent<platform::Text>();
      EXPECT_EQ(timer.text, TimeController::FormatLevelTime(static_cast<float>(gc.level->levelTime)));
      // The comparison above would also hold for a level time of zero, and this line rules that
      // out.
      EXPECT_NE(timer.text, "00:00");
      startEngine();
      seconds(2);
      EXPECT_EQ(timer.text, TimeController::FormatLevelTime(TimeController::instance->totalTime))
          << "from the start the level timer counts down";
      // About four seconds have passed since the key press, two of them in startEngine(). Asking
      // for just over one leaves room for a timer that starts late.
      EXPECT_LT(TimeController::instance->totalTime, static_cast<float>(gc.level->levelTime) - 1.0f);
    }
  }
}

// A bus stop: the letterbox bars come down over everything the HUD draws, the on-screen wheel,
// pedals and arrows go with the HUD, and cruise control ends with the button as it was laid out.
TEST_F(GameplayHudFeedbackTest, AStopsLetterboxCoversTheHudAndCruiseEndsInTheButtonsColour) {
  GameControllerScript& gc = play(0);
  startEngine();
  auto& cruiseImage = *hudObject("CruiseButton").getComponent<platform::Image>();
  // A copy, taken before cruise is touched, while `cruiseImage` is a reference and shows the
  // button's colour as it changes.
  const platform::Color laidOut = cruiseImage.color;
  EXPECT_LT(laidOut.x, 0.5f) << "a dark button under a white label";
  CruiseController& cruise = *CruiseController::instance;
  VehiclePhysics& bus = *VehiclePhysics::playerVehicle();
  bus.rigidbody()->setVelocity(bus.transform().forward() * 8.0f);
  frames(1);
  press(actions::kCruise);
  ASSERT_TRUE(cruise.applyCruise);
  seconds(0.3);
  EXPECT_NE(cruiseImage.color, laidOut) << "the button glows while cruise holds the speed";

  Transform& controls = *hudObject("OnScreenControls").transform().find("SteeringWheel");
  // The wheel must be drawn before the stop, or the zero checked after it would prove nothing.
  ASSERT_GT(drawnUnder(controls), 0);
  BusStopParking* stop = findObjectsOfType<BusStopParking>().front();
  // The stop's trigger handler is called directly with the bus's collider, so the bus need not be
  // driven there.
  stop->onTriggerEnter(*bus.gameObject().getComponentInChildren<BoxCollider>());
  frames(1);
  ASSERT_TRUE(gc.topBottomBar->activeSelf());
  EXPECT_FALSE(cruise.applyCruise) << "the stop ends cruise";
  EXPECT_EQ(cruiseImage.color, laidOut);
  EXPECT_EQ(drawnUnder(controls), 0) << "the wheel hides with the HUD";
  // The bars are drawn last on the HUD's canvas: nothing of it over them.
  const auto items = platform::detail::collectUi();
  const Transform& hud = platform::Canvas::of(*gc.topBottomBar)->transform();
  // Both start at -1 for "none found". If no bar is drawn, lastBar stays at -1 and cannot exceed
  // lastOther, so missing bars fail the test too.
  int lastBar = -1, lastOther = -1;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const Transform& t = items[static_cast<std::size_t>(i)].graphic->transform();
    // Graphics on other canvases are left out, since the rule is about the order within the HUD's
    // canvas.
    if (!t.isChildOf(hud)) continue;
    (t.isChildOf(gc.topBottomBar->transform()) ? lastBar : lastOther) = i;
  }
  EXPECT_GT(lastBar, lastOther);
}

TEST_F(GameplayHudFeedbackTest, ThePassengerCountIsLabelledAndTheMinimapLooksDownFromTheStart) {
  // The scene is loaded directly instead of through play(), so the map camera is checked after a
  // single frame, before anything later could turn it.
  ProgressManager::SetSelectedLevel(0);
  SceneManager::loadScene(MTS::GAMESCENE_INDEX);
  frames(1);
  GameObject* map = GameObject::find("MinimapCamera");
  ASSERT_NE(map, nullptr);
  EXPECT_GT(glm::dot(map->transform().forward(), -vec3::up), 0.99f) << "a map, not a side view";
  seconds(1);
  const auto& label = *hudObject("PassengersLabel").getComponent<platform::Text>();
  const auto& count = *GameControllerScript::instance->PassengerSittngInBusText;
  EXPECT_FALSE(label.text.empty());
  const platform::Rect l = platform::RectTransform::of(label.gameObject()).screenRect();
  const platform::Rect n = platform::RectTransform::of(count.gameObject()).screenRect();
  EXPECT_NEAR(l.center().y, n.center().y, 1.0f) << "on the count's line";
  // The label's right edge may pass the count's left edge by at most one unit: with the count at x
  // = 300 it must end by 301.
  EXPECT_LE(l.xMax(), n.x + 1.0f) << "before the count";
}

// The time scale and physics step read-out in the corner is a developer aid, not the player's.
TEST_F(GameplayHudFeedbackTest, TheTimeScaleReadOutIsDrawnOnlyForTheDeveloper) {
  for (const bool dev : {false, true}) {
    SCOPED_TRACE(dev ? "with --dev" : "without --dev");
    // The mode is set before play(), so the scene starts with it already in force.
    DeveloperMode::setEnabled(dev);
    GameControllerScript& gc = play(0);
    seconds(1);
    ASSERT_TRUE(gc.timeScaleText);
    EXPECT_EQ(drawnUnder(gc.timeScaleText->transform()), dev ? 1 : 0);
  }
  // The setting is not part of the scene, so it is put back for the tests that run afterwards.
  DeveloperMode::setEnabled(false);
}

// One run of the impact test: the approach speed, and whether a hit at that speed should shake and
// sound at all.
struct Hit {
  float speed; // m/s towards the wall
  bool felt;
};
// gtest finds this by its name and uses it to show the parameter as a speed in its messages
// instead of as raw bytes.
void PrintTo(const Hit& h, std::ostream* os) { *os << h.speed << " m/s"; }

class GameplayImpactTest : public GameplayHudFeedbackTest, public testing::WithParamInterface<Hit> {};

// The bus drives into a wall put across the road just ahead of it.
TEST_P(GameplayImpactTest, AHitOnAWallShakesTheViewByItsSpeedAndThumps) {
  GameControllerScript& gc = play(0);
  startEngine();
  VehiclePhysics& bus = *VehiclePhysics::playerVehicle();
  auto* impact = gc.cameraObj->getComponent<ImpactFeedback>();
  auto* view = gc.cameraObj->getComponent<platform::VirtualCamera>();
  ASSERT_NE(impact, nullptr);
  ASSERT_NE(view, nullptr);
  seconds(0.5);
  EXPECT_EQ(impact->shake(), 0.0f) << "standing on the road is no hit";

  const VehicleDefinition& def = vehicleDefinition(VehicleKind::Bus);
  const Transform& t = bus.transform();
  GameObject& wall = GameObject::create("Barrier");
  // The wall's centre stands 2 m beyond the bus's nose. At 25 m/s that takes under a tenth of a
  // second, at 0.8 m/s about 2.5 s, and the loop below must be long enough for the slowest.
  wall.transform().setPosition(t.position() + t.forward() * (def.length / 2 + 2.0f) + Vec3(0, 1.5f, 0));
  wall.transform().setRotation(t.rotation());
  wall.addComponent<BoxCollider>(Vec3(8, 3, 0.5f));
  int touches = 0;
  const int listener = VehiclePhysics::addPlayerCollisionListener([&](VehiclePhysics&, const Collision& c) {
    // Contacts with anything else, such as the road, are not counted.
    if (c.gameObject == &wall) ++touches;
  });
  // The heading is copied, because `t` follows the bus and would change with it if the hit turned
  // it.
  const Vec3 ahead = t.forward();

  // The first hit, seen in the frame it happens (the shake has faded by that frame's step).
  float peak = 0, peakNoise = 0, firstSpeed = 0;
  for (int i = 0; i < 120; ++i) {
    // Driven at the speed up to the wall.
    if (touches == 0) bus.rigidbody()->setVelocity(ahead * GetParam().speed);
    frames(1);
    // firstSpeed doubles as the latch: once it is set, later bumps against the wall cannot
    // overwrite the values of the first hit.
    if (firstSpeed == 0 && impact->shake() > 0) {
      firstSpeed = impact->lastImpactSpeed();
      peak = impact->shake();
      peakNoise = view->noise.amplitude;
    }
  }
  // The listener refers to locals of this test, so it is removed before any of the checks below
  // can return early.
  VehiclePhysics::removePlayerCollisionListener(listener);
  ASSERT_GT(touches, 0) << "the bus reached the wall";
  auto* speaker = gc.cameraObj->getComponent<platform::AudioSource>();
  ASSERT_NE(speaker, nullptr);
  if (!GetParam().felt) {
    EXPECT_EQ(peak, 0.0f) << "a touch is no hit";
    EXPECT_FALSE(speaker->isPlaying());
    return;
  }
  // The recorded speed may fall short of the approach speed but hardly exceed it: for 10 m/s it
  // must lie above 5 and at or below 10.5.
  ASSERT_GT(firstSpeed, GetParam().speed * 0.5f) << "the speed of the hit";
  EXPECT_LE(firstSpeed, GetParam().speed * 1.05f);
  // The shake is proportional to the speed up to a cap. The peak is read after one step of fading,
  // so it may be up to 5% below this value but never above it.
  const float wanted = std::min(impact->largestShake, firstSpeed * impact->shakePerSpeed);
  EXPECT_LE(peak, wanted) << "the shake grows with the speed of the hit";
  EXPECT_GT(peak, wanted * 0.95f);
  EXPECT_FLOAT_EQ(peakNoise, peak) << "the chase view shakes";
  ASSERT_TRUE(speaker->clip);
  EXPECT_EQ(speaker->clip->name(), "Impact");
  // The loop runs on after the first hit, so the volume is compared with the latest impact, not
  // firstSpeed. Half of fullVolumeSpeed gives 0.5, and anything under a fifth of it gives 0.2.
  EXPECT_NEAR(speaker->volume, std::clamp(impact->lastImpactSpeed() / impact->fullVolumeSpeed, 0.2f, 1.0f), 1e-4f)
      << "as loud as the last hit was hard";
  seconds(1);
  EXPECT_EQ(impact->shake(), 0.0f) << "the shake is short";
  EXPECT_EQ(view->noise.amplitude, 0.0f);
}

// 0.8 m/s is the one speed that must go unfelt, and it takes the early return. The other three
// check the shake and the sound.
INSTANTIATE_TEST_SUITE_P(Speeds, GameplayImpactTest,
                         testing::Values(Hit{0.8f, false}, Hit{5.0f, true}, Hit{10.0f, true}, Hit{25.0f, true}));

} // namespace
