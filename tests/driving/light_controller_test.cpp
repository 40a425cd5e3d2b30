// The vehicle's indicators, headlights, brake and reverse lights and its sounds.

#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "driving/light_controller.h"
#include "platform/preference_store.h"
#include "platform/vehicle/vehicle_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using State = LightController::IndState;

// Gives each test a store with the sound switched on and a controller whose lamps and icons are
// plain objects: a lamp counts as lit when its object is active.
class LightControllerTest : public vehicle_testing::VehicleTest {
protected:
  LightControllerTest() {
    platform::PreferenceStore::install(&store);
    store.setInt(PrefKeys::kSound, 1);
  }
  // The store is a member and is destroyed after this body runs, so the global pointer to it is
  // cleared first.
  ~LightControllerTest() override { platform::PreferenceStore::install(nullptr); }

  static Ref<GameObject> lamp(GameObject& parent, const std::string& name) {
    GameObject& g = GameObject::create(name, &parent.transform());
    g.setActive(false);
    return Ref<GameObject>(g);
  }

  // A controller on `host` with two lamps a side, front, brake and reverse lamps and the icons.
  LightController& build(GameObject& host) {
    // The lists and icons are filled after the component is added, so tests build first and only
    // then run a frame or press a button.
    auto& lc = host.addComponent<LightController>();
    lc.leftInd = {lamp(host, "L1"), lamp(host, "L2")};
    lc.rightInd = {lamp(host, "R1"), lamp(host, "R2")};
    lc.frontLights = {lamp(host, "F1"), lamp(host, "F2")};
    lc.BrakeLights = {lamp(host, "B1")};
    lc.ReverseLights = {lamp(host, "V1")};
    GameObject& hud = GameObject::create("Hud");
    lc.LeftIndImage = lamp(hud, "LeftIcon");
    lc.RightIndImage = lamp(hud, "RightIcon");
    lc.DoubleIndImage = lamp(hud, "HazardIcon");
    lc.FullLightsImage = lamp(hud, "LightsIcon");
    lc.hornClip = platform::AudioClips::find("Horn");
    lc.indicatorClip = platform::AudioClips::find("IndicatorTick");
    lc.lightsOnClip = platform::AudioClips::find("Click");
    return lc;
  }
  LightController& standalone() { return build(GameObject::create("Car")); }

  // True when each lamp has the wanted state, so passing false asks that all are dark, not merely
  // that one is. An empty list gives true.
  static bool allOn(const std::vector<Ref<GameObject>>& lamps, bool on) {
    for (const auto& l : lamps)
      if (l->activeSelf() != on) return false;
    return true;
  }
  // Sounds are child objects found by name. One already marked for destruction may still be in the
  // list, so it is left out of the count.
  static int children(LightController& lc, const std::string& name) {
    int n = 0;
    for (engine::Transform* t : lc.transform().children())
      if (t->gameObject().name() == name && !t->gameObject().destroyPending()) ++n;
    return n;
  }
  // Runs to an absolute simulated time.
  void until(double t) {
    while (engine::Time::time() < t - 1e-6) frames(1);
  }

  platform::PreferenceStore store;
};

TEST_F(LightControllerTest, LeftIndicatorBlinksItsLampsAndIconEveryThreeTenthsWhileTheRightStaysDark) {
  LightController& lc = standalone();
  frames(1);
  lc.leftIndOn();
  EXPECT_EQ(lc.indicatorState, State::LeftInd);
  EXPECT_TRUE(lc.isLeft);
  EXPECT_FALSE(lc.isRight);
  // The icon lights with the press, while the lamps wait for the first blink a second later; from
  // then on both change together.
  EXPECT_TRUE(lc.LeftIndImage->activeSelf());
  EXPECT_TRUE(allOn(lc.leftInd, false)) << "lamps start dark until the first blink";
  // The blink runs from 1 s after the start every 0.3 s: sample in the middle of each interval.
  const double firstBlink = engine::Time::time() + 1.0;
  bool expectOn = true;
  for (int i = 0; i < 8; ++i) {
    // Sampling 0.15 s into each interval keeps clear of the switching moments. The last sample, i
    // = 7, falls 3.25 s after the press, before the cancel at five seconds.
    until(firstBlink + 0.15 + 0.3 * i);
    EXPECT_TRUE(allOn(lc.leftInd, expectOn)) << "interval " << i;
    EXPECT_EQ(lc.LeftIndImage->activeSelf(), expectOn) << "interval " << i;
    EXPECT_TRUE(allOn(lc.rightInd, false));
    EXPECT_FALSE(lc.RightIndImage->activeSelf());
    expectOn = !expectOn;
  }
}

TEST_F(LightControllerTest, HazardBlinksBothSidesTogetherAndHasNoCancel) {
  LightController& lc = standalone();
  frames(1);
  lc.doubleIndicators();
  EXPECT_EQ(lc.indicatorState, State::DoubleInd);
  EXPECT_TRUE(lc.isDouble);
  // Thirty samples reach 9.85 s after the press, well past the five seconds at which a single side
  // is cancelled. The state alternates, so half of them, 15, are lit.
  int litIntervals = 0;
  const double t0 = engine::Time::time() + 1.0;
  for (int i = 0; i < 30; ++i) {
    until(t0 + 0.15 + 0.3 * i);
    const bool on = lc.leftInd[0]->activeSelf();
    EXPECT_TRUE(allOn(lc.leftInd, on) && allOn(lc.rightInd, on)) << "both sides in step";
    EXPECT_EQ(lc.DoubleIndImage->activeSelf(), on);
    litIntervals += on ? 1 : 0;
  }
  EXPECT_EQ(litIntervals, 15);
  EXPECT_EQ(lc.indicatorState, State::DoubleInd) << "still on after 10 s";
}

// Presses (time after the first frame, button) and the state read at a later time.
struct CancelCase {
  const char* name;
  // Times must rise from press to press, because until() can only move the clock forward.
  std::vector<std::pair<double, char>> presses; // 'L' left, 'R' right, 'H' hazard
  double readAt;
  State expected;
};

class IndicatorCancels : public LightControllerTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(IndicatorCancels, FiveSecondCancelsRunEvenWhenLeftByAnEarlierActivation) {
  const CancelCase& c = GetParam();
  LightController& lc = standalone();
  frames(1);
  const double t0 = engine::Time::time();
  for (const auto& [at, button] : c.presses) {
    until(t0 + at);
    if (button == 'L') lc.leftIndOn();
    if (button == 'R') lc.rightIndOn();
    if (button == 'H') lc.doubleIndicators();
  }
  until(t0 + c.readAt);
  EXPECT_EQ(lc.indicatorState, c.expected);
  EXPECT_EQ(lc.isLeft, c.expected == State::LeftInd);
  EXPECT_EQ(lc.isRight, c.expected == State::RightInd);
  if (c.expected == State::None) {
    EXPECT_FALSE(lc.LeftIndImage->activeSelf() || lc.RightIndImage->activeSelf() || lc.DoubleIndImage->activeSelf());
    EXPECT_TRUE(allOn(lc.leftInd, false) && allOn(lc.rightInd, false));
    EXPECT_EQ(children(lc, "indicatorSound"), 0) << "the tick stops with the indicators";
  } else {
    EXPECT_EQ(children(lc, "indicatorSound"), 1) << "one tick source while indicating";
  }
}

// Each single-side activation schedules its own cancel five seconds on, and switching off does not
// withdraw it. With L at 0, 1 and 3 s the third press turns the indicator on again, and the cancel
// from 0 s ends it at 5 s instead of 8. A cancel acts on its own side only: after L at 0 and R at
// 1 the right side passes 5 s and ends at 6.
INSTANTIATE_TEST_SUITE_P(
    Presses, IndicatorCancels,
    ::testing::Values(CancelCase{"LeftStillOnJustBeforeFive", {{0, 'L'}}, 4.9, State::LeftInd},
                      CancelCase{"LeftCancelledAtFive", {{0, 'L'}}, 5.1, State::None},
                      CancelCase{"RightCancelledAtFive", {{0, 'R'}}, 5.1, State::None},
                      CancelCase{"SecondPressTurnsOff", {{0, 'L'}, {1, 'L'}}, 1.1, State::None},
                      CancelCase{"StaleCancelStillWaiting", {{0, 'L'}, {1, 'L'}, {3, 'L'}}, 4.9, State::LeftInd},
                      CancelCase{"StaleCancelEndsNewActivationEarly", {{0, 'L'}, {1, 'L'}, {3, 'L'}}, 5.1, State::None},
                      CancelCase{"LeftThenRightSwitchesDirectly", {{0, 'L'}, {1, 'R'}}, 1.1, State::RightInd},
                      CancelCase{"LeftCancelDoesNotEndRight", {{0, 'L'}, {1, 'R'}}, 5.1, State::RightInd},
                      CancelCase{"RightOwnCancel", {{0, 'L'}, {1, 'R'}}, 6.1, State::None},
                      CancelCase{"LeftCancelDoesNotEndHazard", {{0, 'L'}, {1, 'H'}}, 5.1, State::DoubleInd},
                      CancelCase{"HazardSecondPressTurnsOff", {{0, 'H'}, {2, 'H'}}, 2.1, State::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LightControllerTest, IndicatorButtonsDoNothingWithoutAllFourIcons) {
  LightController& lc = standalone();
  // The missing icon is the headlight one, which shows no indicator state, yet its absence is
  // enough to block all three buttons.
  lc.FullLightsImage.reset();
  frames(1);
  lc.leftIndOn();
  lc.rightIndOn();
  lc.doubleIndicators();
  EXPECT_EQ(lc.indicatorState, State::None);
  EXPECT_FALSE(lc.LeftIndImage->activeSelf() || lc.RightIndImage->activeSelf() || lc.DoubleIndImage->activeSelf());
  EXPECT_EQ(children(lc, "indicatorSound"), 0);
}

TEST_F(LightControllerTest, HeadlightsToggleLampsIconAndClickWhenSoundIsOn) {
  LightController& lc = standalone();
  frames(1);
  lc.frontLightsToggle();
  EXPECT_TRUE(lc.isLightOn);
  EXPECT_TRUE(allOn(lc.frontLights, true));
  EXPECT_TRUE(lc.FullLightsImage->activeSelf());
  EXPECT_EQ(children(lc, "lightsOnSound"), 1);
  seconds(1.0);
  EXPECT_EQ(children(lc, "lightsOnSound"), 0) << "destroyed after its clip";
  // The sound setting is read at each toggle: the lamps still switch, only the click is left out.
  store.setInt(PrefKeys::kSound, 0);
  lc.frontLightsToggle();
  EXPECT_FALSE(lc.isLightOn);
  EXPECT_TRUE(allOn(lc.frontLights, false));
  EXPECT_FALSE(lc.FullLightsImage->activeSelf());
  EXPECT_EQ(children(lc, "lightsOnSound"), 0) << "silent with the sound off";
}

TEST_F(LightControllerTest, HornPlaysOneLoudThreeDimensionalSourceAtATimeAndRemovesItAfterTheClip) {
  LightController& lc = standalone();
  // A place away from the origin gives the position check below its value, since a source left at
  // zero would fail it.
  lc.transform().setPosition({3, 1, 7});
  frames(1);
  lc.playHornSound();
  lc.playHornSound();
  ASSERT_EQ(children(lc, "hornSound"), 1);
  platform::AudioSource* horn = lc.hornSource.get();
  ASSERT_NE(horn, nullptr);
  EXPECT_TRUE(horn->isPlaying());
  EXPECT_EQ(horn->spatialBlend, 1.0f);
  EXPECT_EQ(horn->minDistance, 5.0f);
  EXPECT_EQ(horn->volume, 1.0f);
  EXPECT_TRUE(horn->loop);
  EXPECT_EQ(horn->transform().position(), lc.transform().position());
  // The source loops and would not end by itself, so it is removed by time; 0.1 s is the margin
  // past the clip's length.
  seconds(lc.hornClip->length() + 0.1);
  EXPECT_FALSE(lc.hornSource) << "gone after the clip's length";
  lc.playHornSound();
  EXPECT_EQ(children(lc, "hornSound"), 1) << "a new honk once the last one ended";
  seconds(lc.hornClip->length() + 0.1);
  // The wait before this lets the last honk go, or it would still be counted below.
  store.setInt(PrefKeys::kSound, 0);
  lc.playHornSound();
  EXPECT_EQ(children(lc, "hornSound"), 0);
}

TEST_F(LightControllerTest, BrakeAndReverseMarkersAreSilentAndReplacedOnEachCall) {
  LightController& lc = standalone();
  frames(1);
  // Repeated calls leave a single source at volume 0. The frames between them let a replaced
  // object be removed.
  lc.playReverseSound();
  frames(1);
  lc.playReverseSound();
  frames(1);
  EXPECT_EQ(children(lc, "reverseSound"), 1);
  EXPECT_EQ(lc.reverseSource->volume, 0.0f);
  lc.playBrakeSound();
  frames(1);
  EXPECT_EQ(children(lc, "brakeSound"), 1);
  EXPECT_EQ(lc.brakeSource->volume, 0.0f);
}

TEST_F(LightControllerTest, BrakeLampsFollowTheBrakeGoingForwardAndReverseLampsTakeOverWhenReversing) {
  ground();
  engine::VehiclePhysics& bus = vehicle();
  engine::VehicleSettings::global().autoReverse = false;
  engine::VehiclePhysics::registerPlayerVehicle(bus);
  // The controller is added to the bus's own object and finds the vehicle there at once; no frame
  // has run yet when that is checked.
  LightController& lc = build(bus.gameObject());
  ASSERT_EQ(lc.carController.get(), &bus) << "takes the vehicle on its own object";
  startAndSettle(bus);
  EXPECT_TRUE(allOn(lc.BrakeLights, false));
  EXPECT_TRUE(allOn(lc.ReverseLights, false));
  // The condition is never true, so the brake is held for the full half second.
  runUntil([] { return false; }, 0.5, [&] { bus.setBrakeInput(1.0f); });
  EXPECT_TRUE(allOn(lc.BrakeLights, true)) << "braking at rest";
  EXPECT_TRUE(allOn(lc.ReverseLights, false));
  frames(2);
  EXPECT_TRUE(allOn(lc.BrakeLights, false)) << "off once the pedal is up";
  // Position 2 puts the bus in reverse: throttle then drives it backwards, as the negative
  // direction shows.
  bus.engageDashboardGear(2);
  runUntil([&] { return bus.direction() < 0 && bus.speedKmh() > 4.0f; }, 10, [&] { bus.setThrottleInput(1.0f); });
  ASSERT_LT(bus.direction(), 0);
  EXPECT_TRUE(allOn(lc.ReverseLights, true));
  EXPECT_TRUE(allOn(lc.BrakeLights, false));
  // The bus was just rolling backwards at over 4 km/h, so one frame of braking does not stop it,
  // and direction outweighs the pedal for both sets of lamps.
  bus.setBrakeInput(1.0f);
  frames(1);
  EXPECT_TRUE(allOn(lc.BrakeLights, false)) << "reversing shows reverse lamps only, even braking";
  EXPECT_TRUE(allOn(lc.ReverseLights, true));
}

} // namespace
