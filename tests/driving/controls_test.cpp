// Cruise control, the gear lever and gearbox display, the engine button and the nitrous boost.

#include <string>
#include <vector>

#include "driving/brake_controls.h"
#include "driving/cruise_controller.h"
#include "driving/gear_controls.h"
#include "driving/nos_controller.h"
#include "platform/animation.h"
#include "platform/feedback.h"
#include "platform/vehicle/vehicle_fixture.h"
#include "route/mm_all_feedbacks_manager.h"

namespace {

using engine::GameObject;

// Supplies a settled bus on the ground as the player vehicle, so the controls are tested against
// simulated vehicle motion.
class ControlsTest : public vehicle_testing::VehicleTest {
protected:
  engine::VehiclePhysics& playerBus() {
    ground();
    engine::VehiclePhysics& bus = vehicle();
    // Components that are given no vehicle, such as the brake button below, take the registered
    // one, so this must come before they look for it.
    engine::VehiclePhysics::registerPlayerVehicle(bus);
    startAndSettle(bus);
    return bus;
  }
  void driveTo(engine::VehiclePhysics& bus, float kmh) {
    // The throttle is applied through the wait, and the speed reached lies at or just above the
    // target. An ASSERT in a helper leaves only the helper, so after a failure here the calling
    // test still runs on.
    runUntil([&] { return bus.speedKmh() >= kmh; }, 30, [&] { bus.setThrottleInput(1.0f); });
    ASSERT_GE(bus.speedKmh(), kmh);
  }
};

TEST_F(ControlsTest, CruiseCannotStartAtFifteenOrLessAndHoldsFullThrottleUpToTheSetSpeed) {
  engine::VehiclePhysics& bus = playerBus();
  auto& feedbacks = GameObject::create("Feedbacks").addComponent<MMAllFeedBacksManager>();
  int yellow = 0;
  feedbacks.YellowFeedback.addListener([&] { ++yellow; });
  auto& cruise = GameObject::create("Cruise").addComponent<CruiseController>();
  frames(1);
  EXPECT_EQ(CruiseController::instance.get(), &cruise);
  driveTo(bus, 12.0f);
  // At about 12 km/h the press is refused without any feedback; the same press at 40 is accepted
  // and fires the feedback once.
  cruise.setCruise();
  EXPECT_FALSE(cruise.applyCruise) << "not at 15 km/h or less";
  EXPECT_EQ(yellow, 0);
  driveTo(bus, 40.0f);
  cruise.setCruise();
  ASSERT_TRUE(cruise.applyCruise);
  EXPECT_EQ(yellow, 1);
  // The set speed is the speed at the moment of the press. driveTo stops at the first reading of
  // 40 or more, hence the tolerance.
  EXPECT_NEAR(cruise.speedToSet, 40.0f, 2.0f);
  // No pedal from here: cruise alone keeps the speed around the set one.
  bool sawRelease = false, sawHold = false;
  // In each frame the held throttle must match a plain comparison: on at or below the set speed,
  // off above it.
  for (int i = 0; i < 400; ++i) {
    frames(1);
    EXPECT_EQ(bus.permanentThrottle, bus.speedKmh() <= cruise.speedToSet) << "frame " << i;
    sawRelease |= !bus.permanentThrottle;
    sawHold |= bus.permanentThrottle;
  }
  // Without these flags a bus that stayed on one side of the set speed would pass the loop too.
  EXPECT_TRUE(sawRelease && sawHold);
  EXPECT_NEAR(bus.speedKmh(), cruise.speedToSet, 4.0f);
  // Braking below 15 km/h switches it off.
  runUntil([&] { return !cruise.applyCruise; }, 20, [&] { bus.setBrakeInput(1.0f); });
  EXPECT_FALSE(cruise.applyCruise);
  EXPECT_LT(bus.speedKmh(), 15.0f);
  frames(1);
  EXPECT_FALSE(bus.permanentThrottle);
  // The button switches it off as well.
  driveTo(bus, 30.0f);
  cruise.setCruise();
  ASSERT_TRUE(cruise.applyCruise);
  cruise.setCruise();
  EXPECT_FALSE(cruise.applyCruise);
}

TEST_F(ControlsTest, GearboxDisplayFollowsTheLabelAndNeutralLeavesTheStickWhereItWas) {
  GameObject& go = GameObject::create("Gearbox");
  auto& animator = go.addComponent<platform::Animator>();
  platform::Canvas& canvas = platform::Canvas::create("HUD");
  auto& label = platform::widgets::text(canvas.transform(), "Gear", "1", {0.5f, 0.5f}, {0, 0}, {40, 40});
  auto& group = GameObject::create("Manual").addComponent<platform::CanvasGroup>();
  auto& box = go.addComponent<GearboxController>();
  box.animatorController = animator;
  box.gearLabel = label;
  box.canvasGroup = group;
  // 9 belongs to none of the steps, so the first step passes only if the display writes the number
  // itself.
  animator.setInteger("GearNumber", 9);
  struct Step {
    const char* text;
    int gearNumber;
    const char* oldNum;
  };
  // R maps to 0 and a digit to itself. N changes neither value, so the number stays 1 after "1"
  // and 0 after "R". X is remembered in oldNum but has no number of its own, so 6 stays.
  const std::vector<Step> steps = {{"1", 1, "1"}, {"N", 1, "1"}, {"R", 0, "R"}, {"N", 0, "R"},
                                   {"6", 6, "6"}, {"X", 6, "X"}, {"3", 3, "3"}};
  for (const Step& s : steps) {
    label.text = s.text;
    frames(1);
    EXPECT_EQ(animator.getInteger("GearNumber"), s.gearNumber) << s.text;
    EXPECT_EQ(box.oldNum, s.oldNum) << s.text;
  }
  // Automatic gears (the default) hide the manual controls; manual shows them.
  EXPECT_EQ(group.alpha, 0.0f);
  EXPECT_FALSE(group.interactable);
  engine::VehicleSettings::global().automaticGear = false;
  frames(1);
  EXPECT_EQ(group.alpha, 1.0f);
  EXPECT_TRUE(group.interactable);
}

TEST_F(ControlsTest, GearLeverSwitchesForwardAndReverseAndTheChannelPutsItBackToForward) {
  engine::VehiclePhysics& bus = playerBus();
  // The setting must be on here, or the check after the first frame would not show that the lever
  // switched it off.
  ASSERT_TRUE(engine::VehicleSettings::global().autoReverse);
  platform::Canvas& canvas = platform::Canvas::create("HUD");
  auto& handle =
      platform::widgets::panel(canvas.transform(), "Handle", {0.5f, 0.5f}, {0, 0}, {30, 30}, platform::colors::white);
  auto& lever = GameObject::create("Lever").addComponent<platform::Scrollbar>();
  auto& control = GameObject::create("GearControl").addComponent<engine::VehicleGearControl>();
  control.vehicle = bus;
  auto& gear = GameObject::create("GearButton").addComponent<GearButton>();
  gear.scrollbar = lever;
  gear.gearHandle = handle;
  gear.button = control;
  int bound = 0;
  gear.response.addListener([&] { ++bound; });
  frames(1);
  EXPECT_FALSE(engine::VehicleSettings::global().autoReverse) << "the lever owns reversing";
  EXPECT_TRUE(gear.isForward);
  // One click moves everything together: gear -1, label R, lever at 1 and a red handle. The next
  // click returns gear 1, lever 0 and green.
  gear.ClickButton();
  EXPECT_FALSE(gear.isForward);
  EXPECT_EQ(bus.gear(), -1);
  EXPECT_EQ(control.displayText, "R");
  EXPECT_EQ(lever.value(), 1.0f);
  EXPECT_EQ(handle.color, platform::colors::red);
  gear.ClickButton();
  EXPECT_TRUE(gear.isForward);
  EXPECT_EQ(bus.gear(), 1);
  EXPECT_EQ(lever.value(), 0.0f);
  EXPECT_EQ(handle.color, platform::colors::green);
  gear.ClickButton();
  ASSERT_EQ(bus.gear(), -1);
  // The event runs the bound response and sets isForward at once, while the gear itself changes
  // after a delay; the 0.1 s wait below is twice that delay.
  gear.OnEventRaised();
  EXPECT_EQ(bound, 1);
  EXPECT_TRUE(gear.isForward);
  EXPECT_EQ(bus.gear(), -1) << "forward follows 0.05 s later";
  seconds(0.1);
  EXPECT_EQ(bus.gear(), 1);
  EXPECT_EQ(lever.value(), 0.0f);
}

TEST_F(ControlsTest, EngineButtonRunsTheOtherResponseOnlyWhenItWasNotPressed) {
  auto& button = GameObject::create("Engine").addComponent<EngineButton>();
  int bound = 0, other = 0;
  button.response.addListener([&] { ++bound; });
  button.toDoIfOtherButtonPressed.addListener([&] { ++other; });
  frames(1);
  button.OnEventRaised();
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(other, 1);
  // Once marked as pressed, the button still runs its normal response, giving 2, but skips the
  // other one, which stays at 1.
  button.GetPressed();
  button.OnEventRaised();
  EXPECT_EQ(bound, 2);
  EXPECT_EQ(other, 1);
}

TEST_F(ControlsTest, NitrousNeedsHalfAGaugeBoostsWithFlamesAndWideCameraAndStopsWhenDry) {
  engine::VehiclePhysics& bus = playerBus();
  auto& camObj = GameObject::create("Camera");
  auto& cam = camObj.addComponent<engine::VehicleChaseCamera>();
  cam.setTarget(&bus);
  // The boost raises both limits by 10, to 65 and 80, and its end must bring back exactly these
  // values.
  cam.minFov = 55;
  cam.maxFov = 70;
  platform::Canvas& canvas = platform::Canvas::create("HUD");
  auto& gauge =
      platform::widgets::panel(canvas.transform(), "Nos", {0.5f, 0.5f}, {0, 0}, {100, 20}, platform::colors::white);
  // The image's fill is the nitrous supply itself: UseNOS tests it, a boost drains it and charging
  // raises it.
  gauge.type = platform::ImageType::Filled;
  auto& nos = GameObject::create("Nos").addComponent<NosController>();
  nos.NosAmount = gauge;
  nos.nosClip = platform::AudioClips::find("DoorHiss");
  nos.toSpawnWithTyres = engine::makeTemplate("Flame", []() -> GameObject& {
    GameObject& g = GameObject::create("Flame");
    g.addComponent<platform::ParticleSystem>();
    return g;
  });
  int started = 0, stopped = 0;
  nos.OnStartNOS.addListener([&] { ++started; });
  nos.OnStopNos.addListener([&] { ++stopped; });
  // Hold the gauge just under half: no charging for now.
  gauge.setFillAmount(0.49f);
  nos.fillIncreaseFactor = 0.0f;
  frames(1);
  nos.UseNOS();
  EXPECT_FALSE(nos.isNosing) << "0.49 is not enough";
  EXPECT_EQ(started, 0);
  ASSERT_EQ(nos.allNosParts.size(), 2u) << "a flame at each rear wheel";
  for (auto& p : nos.allNosParts) EXPECT_FALSE(p->isPlaying());
  // The flame shares the wheel's parent instead of hanging on the wheel, so the wheel's own
  // turning does not carry it round.
  EXPECT_EQ(nos.allNosParts[0]->transform().parent(), bus.wheelTransform(engine::WheelPosition::RearLeft)->parent());
  // Three frames of charging at 0.005 can lift the gauge from 0.49 to about 0.505, just past the
  // half that a boost needs.
  nos.fillIncreaseFactor = 0.005f;
  frames(3);
  ASSERT_GE(gauge.fillAmount(), 0.5f);
  driveTo(bus, 20.0f);
  nos.UseNOS();
  ASSERT_TRUE(nos.isNosing);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(cam.minFov, 65.0f);
  EXPECT_EQ(cam.maxFov, 80.0f);
  for (auto& p : nos.allNosParts) EXPECT_TRUE(p->isPlaying());
  ASSERT_TRUE(nos.playNosSource);
  EXPECT_TRUE(nos.playNosSource->isPlaying() || !nos.nosClip);
  runUntil([&] { return !nos.isNosing; }, 20);
  EXPECT_FALSE(nos.isNosing);
  // Charging resumes when the boost ends, so the gauge may already hold one step of 0.005; the
  // 1e-6 allows for rounding.
  EXPECT_LE(gauge.fillAmount(), 0.005f + 1e-6);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(cam.minFov, 55.0f);
  EXPECT_EQ(cam.maxFov, 70.0f);
  for (auto& p : nos.allNosParts) EXPECT_FALSE(p->isPlaying());
  frames(10);
  EXPECT_GT(gauge.fillAmount(), 0.01f) << "charging again";
}

// A nitrous button with a full gauge that does not charge by itself, on a registered bus.
NosController& fullNitrous() {
  platform::Canvas& canvas = platform::Canvas::create("HUD");
  auto& gauge =
      platform::widgets::panel(canvas.transform(), "Nos", {0.5f, 0.5f}, {0, 0}, {100, 20}, platform::colors::white);
  gauge.type = platform::ImageType::Filled;
  gauge.setFillAmount(1.0f);
  auto& nos = GameObject::create("NitroButton").addComponent<NosController>();
  nos.NosAmount = gauge;
  // With no charging, a boost empties the gauge for good, so nothing refills it while a test looks
  // at the state after the boost.
  nos.fillIncreaseFactor = 0.0f;
  nos.nosClip = platform::AudioClips::find("DoorHiss");
  return nos;
}

TEST_F(ControlsTest, TheNitrousSoundPlaysThroughThePoolAndTheFeedbacksMarkTheBoostsStartAndEnd) {
  playerBus();
  NosController& nos = fullNitrous();
  auto& pool = GameObject::create("Sounds").addComponent<platform::PooledSoundPlayer>();
  nos.sounds = pool;
  nos.OnStartNOS.effects.push_back(platform::FeedbackEffect::haptic());
  nos.OnStopNos.effects.push_back(platform::FeedbackEffect::haptic());
  // The pulse count is shared by all feedback players, so the test compares with the value before
  // the boost.
  const int pulses = platform::FeedbackPlayer::hapticPulses();
  frames(1);
  nos.UseNOS();
  ASSERT_TRUE(nos.isNosing);
  ASSERT_TRUE(nos.playNosSource);
  // Kept as a plain pointer because playNosSource is cleared when the boost ends, while the source
  // itself stays in the pool.
  platform::AudioSource* source = nos.playNosSource.get();
  EXPECT_EQ(source->transform().parent(), &pool.transform()) << "a source of the pool";
  EXPECT_EQ(source->clip, nos.nosClip);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(nos.getComponent<platform::AudioSource>(), nullptr) << "no source of its own";
  EXPECT_EQ(nos.OnStartNOS.playCount(), 1);
  EXPECT_EQ(platform::FeedbackPlayer::hapticPulses(), pulses + 1);
  nos.UseNOS();
  EXPECT_EQ(nos.OnStartNOS.playCount(), 1) << "a boost already running is not restarted";
  EXPECT_EQ(pool.poolSize(), 1);
  runUntil([&] { return !nos.isNosing; }, 20);
  ASSERT_FALSE(nos.isNosing);
  EXPECT_FALSE(source->isPlaying()) << "the boost's end stops the sound";
  EXPECT_FALSE(nos.playNosSource);
  EXPECT_EQ(nos.OnStopNos.playCount(), 1);
  EXPECT_EQ(platform::FeedbackPlayer::hapticPulses(), pulses + 2);
}

TEST_F(ControlsTest, TheBoostsEndLeavesAPooledSourceAloneOnceItPlaysAnotherClip) {
  playerBus();
  NosController& nos = fullNitrous();
  auto& pool = GameObject::create("Sounds").addComponent<platform::PooledSoundPlayer>();
  nos.sounds = pool;
  frames(1);
  nos.UseNOS();
  ASSERT_TRUE(nos.playNosSource);
  // The clip ends before the boost does, and the shared pool hands the free source on.
  platform::AudioSource* source = nos.playNosSource.get();
  // Stopping it makes the source free, so the pool's next play returns the same object, now with
  // another clip.
  source->stop();
  const auto click = platform::AudioClips::find("Click");
  ASSERT_EQ(pool.play(click), source);
  source->loop = true; // still playing when the boost ends
  runUntil([&] { return !nos.isNosing; }, 20);
  ASSERT_FALSE(nos.isNosing);
  // The boost's end may stop the source only while it still holds the nitrous clip; here it holds
  // the click, so the new sound goes on.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip, click);
}

TEST_F(ControlsTest, WithoutAPoolTheNitrousMakesOneOnItsOwnObject) {
  playerBus();
  NosController& nos = fullNitrous();
  frames(1);
  nos.UseNOS();
  // No pool was assigned, so by the first boost the controller has made one on its own object and
  // stored it in sounds; the source then hangs under that object.
  ASSERT_TRUE(nos.sounds);
  EXPECT_EQ(nos.sounds.get(), nos.getComponent<platform::PooledSoundPlayer>());
  ASSERT_TRUE(nos.playNosSource);
  EXPECT_EQ(nos.playNosSource->transform().parent(), &nos.transform());
  EXPECT_TRUE(nos.playNosSource->isPlaying());
}

TEST_F(ControlsTest, BrakeButtonCountsAsPressedOnlyAboveTwoKilometresAnHourWithoutAutoReverse) {
  engine::VehiclePhysics& bus = playerBus();
  auto& button = GameObject::create("BrakeButton").addComponent<BrakeButton>();
  frames(1);
  engine::VehicleSettings::global().autoReverse = false;
  button.StartBrake();
  EXPECT_EQ(button.carCont.get(), &bus) << "takes the player vehicle";
  EXPECT_EQ(button.carBody.get(), bus.rigidbody());
  EXPECT_FALSE(button.hasBeenPressed) << "at rest";
  driveTo(bus, 10.0f);
  button.StartBrake();
  EXPECT_TRUE(button.hasBeenPressed);
  button.EndBrake();
  EXPECT_FALSE(button.hasBeenPressed);
  engine::VehicleSettings::global().autoReverse = true;
  // No frame has passed since the bus reached 10 km/h, so the speed is unchanged and only the auto
  // reverse setting keeps this press from counting.
  button.StartBrake();
  EXPECT_FALSE(button.hasBeenPressed) << "not while braking may reverse";
}

TEST_F(ControlsTest, PedalPressGivesGasAndReleaseBrakesWithOneHapticPerRelease) {
  auto& pedal = GameObject::create("Pedal").addComponent<SteeringController>();
  int haptics = 0;
  pedal.hapticFeedback.addListener([&] { ++haptics; });
  frames(1);
  pedal.pointerDown({0, 0});
  EXPECT_EQ(pedal.gasInput, 1.0f);
  EXPECT_EQ(pedal.brakeInput, 0.0f);
  pedal.pointerUp({0, 0}, true);
  EXPECT_EQ(pedal.gasInput, 0.0f);
  EXPECT_EQ(pedal.brakeInput, 1.0f);
  EXPECT_EQ(haptics, 1);
  // brakeInput is already 1 from the first release, so this one changes nothing. A new press
  // clears it, and the release after that counts again.
  pedal.pointerUp({0, 0}, true);
  EXPECT_EQ(haptics, 1) << "no haptic when already braking";
  pedal.pointerDown({0, 0});
  pedal.pointerUp({0, 0}, true);
  EXPECT_EQ(haptics, 2);
}

} // namespace
