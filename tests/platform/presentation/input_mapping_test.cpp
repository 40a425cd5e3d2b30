// Keys, controller buttons and sticks and the on-screen controls feed the driving actions.

#include <functional>
#include <set>
#include <string>

#include "platform/presentation/input_mapper.h"
#include "presentation_fixture.h"

namespace {

namespace a = engine::actions;
using engine::Input;
using engine::KeyCode;
using platform::detail::inputMapper;
using platform::detail::PadAxis;
using platform::detail::PadButton;
using presentation_test::NullPresentationTest;

// Device events are fed to the shared mapper, frames are run, and the outcome is read from Input
// as axis values, held buttons and edges that last one frame. A frame has to pass between an event
// and its check, since the mapper hands its state over as frames run. Whatever is fed stays held
// until it is released, so the table-driven tests let go of a key before they go on. The on-screen
// test goes in a step earlier, with pointer events on the widgets, and the tilt test first checks
// the pure accelerometer function and then passes its result to the mapper.
class InputMapping : public NullPresentationTest {};

TEST_F(InputMapping, KeysFeedTheirActions) {
  struct Case {
    KeyCode key;
    const char* action;
    float axis; // 0: a button
  };
  // Throttle is listed under two keys, and Escape under two actions, so a binding lookup that
  // stops at the first match for a key would fail the last row. Steering is signed: A pulls the
  // axis to -1 and the right arrow to +1.
  const Case cases[] = {
      {KeyCode::W, a::kThrottle, 1},
      {KeyCode::UpArrow, a::kThrottle, 1},
      {KeyCode::S, a::kBrake, 1},
      {KeyCode::A, a::kSteer, -1},
      {KeyCode::RightArrow, a::kSteer, 1},
      {KeyCode::Space, a::kHandbrake, 1},
      {KeyCode::B, a::kHorn, 0},
      {KeyCode::Q, a::kLeftIndicator, 0},
      {KeyCode::E, a::kRightIndicator, 0},
      {KeyCode::X, a::kHazard, 0},
      {KeyCode::L, a::kHeadlights, 0},
      {KeyCode::LeftShift, a::kGearUp, 0},
      {KeyCode::LeftControl, a::kGearDown, 0},
      {KeyCode::I, a::kEngine, 0},
      {KeyCode::C, a::kCamera, 0},
      {KeyCode::P, a::kPause, 0},
      {KeyCode::N, a::kNitro, 0},
      {KeyCode::K, a::kCruise, 0},
      {KeyCode::Return, a::kSubmit, 0},
      {KeyCode::Escape, a::kCancel, 0},
      {KeyCode::Escape, a::kBack, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    inputMapper().key(c.key, true);
    frames(1);
    if (c.axis != 0) {
      EXPECT_FLOAT_EQ(Input::getAxis(c.action), c.axis);
    } else {
      EXPECT_TRUE(Input::getButtonDown(c.action));
      EXPECT_TRUE(Input::getButton(c.action));
    }
    EXPECT_TRUE(Input::getKey(c.key)); // the raw key reaches the game too
    // Without this release the next row could not pass. Escape fills the last two rows, and if it
    // were still held, Back would already be down and show no new getButtonDown edge.
    inputMapper().key(c.key, false);
    frames(1);
    EXPECT_FLOAT_EQ(Input::getAxis(c.action), 0.0f);
    EXPECT_FALSE(Input::getButton(c.action));
  }
}

TEST_F(InputMapping, TheDebugKeyAndTheBackKeyReachInput) {
  inputMapper().key(KeyCode::H, true);
  inputMapper().key(KeyCode::Escape, true);
  frames(1);
  EXPECT_TRUE(Input::getKeyDown(KeyCode::H));
  EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::getButtonDown(a::kBack));
  // No event is fed before this frame, so it shows a held key: the down edge has gone while the
  // key itself still reads as pressed.
  frames(1);
  EXPECT_FALSE(Input::getKeyDown(KeyCode::H)); // the edge lasts one frame
  EXPECT_TRUE(Input::getKey(KeyCode::H));
}

TEST_F(InputMapping, ATapInsideOnePollReachesTheActionForAFrame) {
  // A slow frame: the key or button went down and up again before the window was polled.
  struct Case {
    const char* name;
    std::function<void(bool)> feed;
  } cases[] = {
      {"key P", [](bool down) { inputMapper().key(KeyCode::P, down); }},
      {"controller START", [](bool down) { inputMapper().padButton(PadButton::Start, down); }},
      {"on-screen pause", [](bool down) { inputMapper().onScreenButton(a::kPause, down); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.feed(true);
    // Both events arrive before a frame runs, so a mapper that looked just at the latest state
    // would see nothing. The press has to be remembered: frame 1 reports down and held, frame 2
    // reports the release, and by frame 3 the action is idle.
    c.feed(false);
    frames(1);
    EXPECT_TRUE(Input::getButtonDown(a::kPause));
    EXPECT_TRUE(Input::getButton(a::kPause));
    frames(1);
    EXPECT_TRUE(Input::getButtonUp(a::kPause));
    frames(1);
    EXPECT_FALSE(Input::getButton(a::kPause));
  }
}

TEST_F(InputMapping, ControllerFeedsTheSameActions) {
  inputMapper().padAxis(PadAxis::TriggerRight, 0.6f);
  inputMapper().padAxis(PadAxis::LeftX, -0.8f);
  inputMapper().padAxis(PadAxis::TriggerLeft, 0.1f); // inside the dead zone
  inputMapper().padButton(PadButton::RightShoulder, true);
  inputMapper().padButton(PadButton::Start, true);
  frames(1);
  // Values outside the dead zone must come through unchanged: 0.6 stays 0.6 and is not rescaled to
  // start from the dead zone's edge. The 0.1 on the left trigger becomes exactly 0.
  EXPECT_FLOAT_EQ(Input::getAxis(a::kThrottle), 0.6f);
  EXPECT_FLOAT_EQ(Input::getAxis(a::kSteer), -0.8f);
  EXPECT_FLOAT_EQ(Input::getAxis(a::kBrake), 0.0f);
  EXPECT_TRUE(Input::getButtonDown(a::kGearUp));
  EXPECT_TRUE(Input::getButtonDown(a::kPause));
}

TEST_F(InputMapping, EveryDrivingActionIsReachableFromKeysAndController) {
  // The binding tables are read directly here, with no events or frames. The sets hold
  // std::string, so actions match by their text and not by the address of the constant.
  std::set<std::string> keys, pad;
  for (const auto& b : platform::detail::keyAxisBindings()) keys.insert(b.action);
  for (const auto& b : platform::detail::keyButtonBindings()) keys.insert(b.action);
  for (const auto& b : platform::detail::padAxisBindings()) pad.insert(b.action);
  for (const auto& b : platform::detail::padButtonBindings()) pad.insert(b.action);
  for (const char* action :
       {a::kThrottle,       a::kBrake,  a::kSteer,      a::kHandbrake, a::kCameraOrbit, a::kHorn,   a::kLeftIndicator,
        a::kRightIndicator, a::kHazard, a::kHeadlights, a::kGearUp,    a::kGearDown,    a::kEngine, a::kCamera,
        a::kPause,          a::kNitro,  a::kCruise,     a::kSubmit,    a::kCancel,      a::kBack}) {
    EXPECT_TRUE(keys.count(action)) << action << " has no key";
    EXPECT_TRUE(pad.count(action)) << action << " has no controller binding";
  }
}

TEST_F(InputMapping, OppositeKeysCancelAndTheStrongestDeviceWins) {
  // A gives -1 and D gives +1, which add up to 0 for the keyboard. The stick's 0.5 then wins as
  // the larger magnitude. Once D is released the keyboard is back at -1, which beats 0.5 although
  // it is the smaller number, so the comparison must ignore the sign and the result must keep it.
  inputMapper().key(KeyCode::A, true);
  inputMapper().key(KeyCode::D, true);
  frames(1);
  EXPECT_FLOAT_EQ(Input::getAxis(a::kSteer), 0.0f);
  inputMapper().padAxis(PadAxis::LeftX, 0.5f);
  frames(1);
  EXPECT_FLOAT_EQ(Input::getAxis(a::kSteer), 0.5f);
  inputMapper().key(KeyCode::D, false);
  frames(1);
  EXPECT_FLOAT_EQ(Input::getAxis(a::kSteer), -1.0f);
}

TEST_F(InputMapping, IdleDevicesLeaveDirectlyFedInputAlone) {
  // Tests and the autopilot feed Input directly; the mapper only writes what changes.
  Input::setAxis(a::kThrottle, 0.7f);
  Input::setButton(a::kHorn, true);
  // Several frames give the mapper repeated chances to overwrite the values. If it wrote its idle
  // 0 on each of them, the 0.7 and the held horn would be lost.
  frames(3);
  EXPECT_FLOAT_EQ(Input::getAxis(a::kThrottle), 0.7f);
  EXPECT_TRUE(Input::getButton(a::kHorn));
}

TEST_F(InputMapping, OnScreenPedalsAndWheelFeedTheActions) {
  platform::Canvas& c = canvas();
  engine::GameObject& controls = platform::buildOnScreenControls(c);
  frames(1);
  auto* throttle = controls.transform().find("Throttle");
  auto* wheel = controls.transform().find("SteeringWheel");
  // Both lookups go by object name and the results are dereferenced below, so a renamed control
  // has to stop the test here.
  ASSERT_TRUE(throttle && wheel);
  const engine::Vec2 pedal = platform::RectTransform::of(throttle->gameObject()).screenRect().center();
  platform::EventSystem::pointerDown(pedal, 1);
  frames(2);
  EXPECT_FLOAT_EQ(Input::getAxis(a::kThrottle), 1.0f);
  platform::EventSystem::pointerUp(pedal, 1);
  frames(2);
  EXPECT_FLOAT_EQ(Input::getAxis(a::kThrottle), 0.0f);

  // Drag the wheel's top point a quarter turn clockwise: steering to the right.
  const platform::Rect r = platform::RectTransform::of(wheel->gameObject()).screenRect();
  const engine::Vec2 centre = r.center();
  // The press starts 80 units straight above the centre and moves to 80 units right of it, from
  // twelve o'clock to three, which is 90 degrees clockwise. The down, move and up calls carry the
  // same number, 2, to belong to one drag; the pedal used 1.
  platform::EventSystem::pointerDown({centre.x, centre.y + 80}, 2);
  platform::EventSystem::pointerMove({centre.x + 80, centre.y}, 2);
  frames(2);
  auto* sw = wheel->gameObject().getComponent<platform::SteeringWheel>();
  EXPECT_NEAR(sw->angle(), 90, 0.5f);
  // Steering is the wheel's angle as a share of maxAngle. With a maxAngle of 180, for example, a
  // quarter turn would give 0.5.
  EXPECT_NEAR(Input::getAxis(a::kSteer), 90.0f / sw->maxAngle, 0.01f);
  platform::EventSystem::pointerUp({centre.x + 80, centre.y}, 2);
  seconds(1); // released, the wheel returns to the centre
  EXPECT_FLOAT_EQ(Input::getAxis(a::kSteer), 0.0f);
}

} // namespace

namespace {

// The accelerometer of a controller rolled by `degrees` (right positive) about its front axis.
std::pair<float, float> rolled(float degrees) {
  constexpr float g = 9.81f;
  const float r = glm::radians(degrees);
  // Level gives (0, 9.81). A roll of 10 degrees to the right gives about (-1.70, 9.66), so a right
  // roll has a negative x although the steering it produces is positive.
  return {-g * std::sin(r), g * std::cos(r)};
}

TEST_F(InputMapping, AControllersRollSteersThroughItsMotionSensor) {
  float before = 0;
  struct Case {
    float degrees;
    bool none; // inside the dead zone, or no wheel to read
  };
  // Rolling right from level: nothing at first, then more, to full lock and no further.
  const Case right[] = {{0, true}, {2, true}, {10, false}, {25, false}, {39, false}};
  // The rows must stay in rising order, because each non-zero result is compared with the one
  // before it through `before`. The dead zone ends somewhere between 2 and 10 degrees, and 39
  // still has to fall short of full lock.
  for (const Case& c : right) {
    SCOPED_TRACE(c.degrees);
    const auto [x, y] = rolled(c.degrees);
    const float steer = platform::detail::tiltSteer(x, y);
    if (c.none) {
      EXPECT_FLOAT_EQ(steer, 0.0f);
    } else {
      EXPECT_GT(steer, before);
      EXPECT_LT(steer, 1.0f);
    }
    // Negating x alone mirrors the roll, since sine changes sign with the angle and cosine does
    // not.
    EXPECT_FLOAT_EQ(platform::detail::tiltSteer(-x, y), -steer) << "the same to the left";
    before = steer;
  }
  for (const float full : {40.0f, 65.0f, 89.0f})
    EXPECT_FLOAT_EQ(platform::detail::tiltSteer(rolled(full).first, rolled(full).second), 1.0f);
  // At 150 degrees x is about -4.9, the same as at 30 degrees, where the steering is well above 0.
  // What tells them apart is y, which is negative here at about -8.5.
  EXPECT_FLOAT_EQ(platform::detail::tiltSteer(rolled(150).first, rolled(150).second), 0.0f) << "upside down";

  // The sensor reaches the action; a controller unplugged takes it back to 0.
  const auto [x, y] = rolled(-20);
  inputMapper().tilt(platform::detail::tiltSteer(x, y));
  frames(1);
  EXPECT_LT(Input::getAxis(a::kTiltSteer), 0.0f);
  EXPECT_FLOAT_EQ(Input::getAxis(a::kSteer), 0.0f) << "the stick's steering is its own";
  inputMapper().releaseAll();
  frames(1);
  EXPECT_FLOAT_EQ(Input::getAxis(a::kTiltSteer), 0.0f);
}

} // namespace
