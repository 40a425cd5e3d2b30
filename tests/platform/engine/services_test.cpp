/*
 * Exercises the engine services that game code calls statically: time, random numbers, device
 * facts, layers, logging and input, together with the listener lists of Response. The time and
 * input tests attach a small counting behaviour, run a known number of frames and compare the
 * counts. A frame of the test engine lasts 0.02 s, which is where the expected numbers come from.
 * Time scale, overrides and key states are set through static calls, so the order of the steps
 * within a test matters.
 */
#include <gtest/gtest.h>

#include "support/engine_test.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class ServicesTest : public EngineTest {};

TEST_F(ServicesTest, FixedStepsFollowScaledTimeWithAnAccumulator) {
  struct Counter : Behaviour {
    int steps = 0;
    float seenDelta = 0;
    void fixedUpdate() override {
      ++steps;
      // Inside a fixed step deltaTime reports the length of that step, 0.02 s, not the length of
      // the frame.
      seenDelta = Time::deltaTime();
    }
  };
  auto& c = GameObject::create("c").addComponent<Counter>();
  seconds(1.0);
  // 1 s / 0.02 s gives 50 steps. The tolerance of one allows for a remainder left in the
  // accumulator.
  EXPECT_NEAR(c.steps, 50, 1);
  EXPECT_FLOAT_EQ(c.seenDelta, 0.02f);
  Time::setTimeScale(0.5f);
  c.steps = 0;
  seconds(1.0);
  // At half speed one real second holds 0.5 s of game time, hence 25 steps.
  EXPECT_NEAR(c.steps, 25, 1);
  Time::setTimeScale(0.0f);
  c.steps = 0;
  seconds(1.0);
  EXPECT_EQ(c.steps, 0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  // Unscaled time keeps running during a pause, so code that must work while paused can use it.
  EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
}

TEST_F(ServicesTest, TimeCountersAdvance) {
  frames(10);
  EXPECT_EQ(Time::frameCount(), 10u);
  EXPECT_NEAR(Time::time(), 0.2, 1e-6);
  Time::setTimeScale(0);
  frames(10);
  // Ten frames at scale 0 leave game time at 0.2 s, while real time counts all twenty frames: 20 *
  // 0.02 = 0.4 s.
  EXPECT_NEAR(Time::time(), 0.2, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.4, 1e-6);
  Time::setTimeScale(-3);
  // A negative scale is clamped to zero, so time never runs backwards.
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(ServicesTest, ResponsesRunInOrderAndListenersCanBeRemoved) {
  Response r;
  std::vector<int> calls;
  r.addListener([&] { calls.push_back(1); });
  const auto id = r.addListener([&] { calls.push_back(2); });
  r.addListener([&] { calls.push_back(3); });
  r.invoke();
  r.removeListener(id);
  // An id that was never handed out is ignored, and the remaining listeners keep their order.
  r.removeListener(999);
  r.invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
  ResponseT<int> withValue;
  int got = 0;
  withValue.addListener([&](int v) { got = v; });
  withValue(5);
  EXPECT_EQ(got, 5);
}

TEST_F(ServicesTest, RandomIsSeededAndStaysInRange) {
  Random::seed(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::range(0, 10));
  Random::seed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::range(0, 10), first[static_cast<size_t>(i)]);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    // The integer range excludes its upper end, so 3 to 6 yields 3, 4 or 5. With 2000 draws,
    // missing either end is practically impossible for an even spread.
    const int v = Random::range(3, 6);
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 6);
    sawMin |= v == 3;
    sawMax |= v == 5;
    const float f = Random::range(-10.0f, 10.0f);
    EXPECT_GE(f, -10.0f);
    // Unlike the integer form, the float range may return its upper end.
    EXPECT_LE(f, 10.0f);
    const float u = Random::value();
    EXPECT_GE(u, 0.0f);
    EXPECT_LT(u, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawMax);
  // An empty range returns its lower bound.
  EXPECT_EQ(Random::range(5, 5), 5);
}

TEST_F(ServicesTest, DeviceFactsHonourOverrides) {
  EXPECT_GT(Device::systemMemoryMB(), 0);
  Device::setSystemMemoryOverrideMB(2899);
  EXPECT_EQ(Device::systemMemoryMB(), 2899);
  // Passing nullopt removes the override and brings back the real value.
  Device::setSystemMemoryOverrideMB(std::nullopt);
  Device::setNetworkOverride(NetworkReachability::NotReachable);
  EXPECT_FALSE(Device::networkReachable());
  Device::setNetworkOverride(std::nullopt);
  EXPECT_FALSE(Device::isApplicationInstalled("com.android.vending"));
  Screen::setOrientation(ScreenOrientation::Portrait);
  EXPECT_TRUE(Screen::isPortrait());
  Screen::setOrientation(ScreenOrientation::LandscapeLeft);
  LogCapture log;
  Application::openURL("https://example.org/game");
  EXPECT_TRUE(log.contains("https://example.org/game"));
  Application::setTargetFrameRate(300);
  EXPECT_EQ(Application::targetFrameRate(), 300);
}

TEST_F(ServicesTest, LayersByName) {
  LayerMask::define(8, "Passenger");
  LayerMask::define(9, "TrafficAI");
  EXPECT_EQ(LayerMask::nameToLayer("Passenger"), 8);
  EXPECT_EQ(LayerMask::nameToLayer("Nope"), -1);
  // An unknown name adds no bit. Its layer number is -1, which must not be used as a shift: layers
  // 8 and 9 give 256 + 512 = 768.
  EXPECT_EQ(LayerMask::getMask({"Passenger", "TrafficAI", "Nope"}), (1u << 8) | (1u << 9));
  LogCapture log;
  LayerMask::define(40, "Bad");
  EXPECT_TRUE(log.contains("out of range"));
}

TEST_F(ServicesTest, LogCaptureSeesLevelsAndExactTexts) {
  LogCapture log;
  Log::info("Wrong entry in playSound");
  Log::error("bad thing");
  EXPECT_TRUE(log.containsExact("Wrong entry in playSound", LogLevel::Info));
  EXPECT_FALSE(log.containsExact("bad thing", LogLevel::Info));
  EXPECT_TRUE(log.containsExact("bad thing", LogLevel::Error));
  LogLevel l;
  EXPECT_TRUE(Log::parseLevel("warning", l));
  EXPECT_EQ(l, LogLevel::Warning);
  // An unknown word is reported through the return value, so callers must check it before they use
  // the level.
  EXPECT_FALSE(Log::parseLevel("loud", l));
}

} // namespace

namespace {

class InputTest : public testing_support::EngineTest {};

TEST_F(InputTest, APressFedBeforeAFrameIsDownForExactlyThatFrame) {
  struct Reader : engine::Behaviour {
    // The queries return bool, so each adds 0 or 1 per frame and the sums count the frames in
    // which they were true.
    int downs = 0, ups = 0, held = 0, submits = 0;
    void update() override {
      downs += engine::Input::getKeyDown(engine::KeyCode::H);
      ups += engine::Input::getKeyUp(engine::KeyCode::H);
      held += engine::Input::getKey(engine::KeyCode::H);
      submits += engine::Input::getButtonDown("Submit");
    }
  };
  auto& r = engine::GameObject::create("reader").addComponent<Reader>();
  frames(1);
  engine::Input::setKey(engine::KeyCode::H, true);
  engine::Input::setButton("Submit", true);
  // The key is down in the first of these three frames and held in all three. After the release
  // the next frame reports it as up, and the held count stays at 3.
  frames(3);
  engine::Input::setKey(engine::KeyCode::H, false);
  frames(2);
  EXPECT_EQ(r.downs, 1);
  EXPECT_EQ(r.held, 3);
  EXPECT_EQ(r.ups, 1);
  // The button is never released during these five frames, yet it counts as newly pressed just
  // once.
  EXPECT_EQ(r.submits, 1);
  engine::Input::setAxis("Steer", -0.5f);
  EXPECT_FLOAT_EQ(engine::Input::getAxis("Steer"), -0.5f);
  EXPECT_FLOAT_EQ(engine::Input::getAxis("Nobody"), 0.0f);
  engine::Input::releaseAll();
  frames(1);
  EXPECT_FALSE(engine::Input::getButton("Submit"));
}

} // namespace
