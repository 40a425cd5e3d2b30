// Input as the game reads it: every change fed between two frames is seen, one a frame, so a
// tap shorter than a frame still counts as a press and a release.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/engine_test.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class InputLatchTest : public EngineTest {
protected:
  ~InputLatchTest() override { Input::releaseAll(); }
  // What the game sees of key P and the "Pause" button this frame: d down, u up, h held, - idle.
  static std::string seen() {
    std::string s;
    s += Input::getKeyDown(KeyCode::P) ? 'd'
         : Input::getKeyUp(KeyCode::P) ? 'u'
         : Input::getKey(KeyCode::P)   ? 'h'
                                       : '-';
    s += Input::getButtonDown("Pause") ? 'd'
         : Input::getButtonUp("Pause") ? 'u'
         : Input::getButton("Pause")   ? 'h'
                                       : '-';
    return s;
  }
};

TEST_F(InputLatchTest, EveryPressAndReleaseFedBetweenTwoFramesIsSeen) {
  struct Case {
    const char* name;
    std::vector<bool> fed; // changes fed in one poll, before the first frame
    std::vector<std::string> frames;
  } cases[] = {
      {"a press", {true}, {"dd", "hh", "hh"}},
      {"a tap inside one poll", {true, false}, {"dd", "uu", "--"}},
      {"two taps inside one poll", {true, false, true, false}, {"dd", "uu", "dd", "uu", "--"}},
      {"the same press fed twice", {true, true, false}, {"dd", "uu", "--"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input::releaseAll();
    frames(2);
    for (bool down : c.fed) {
      Input::setKey(KeyCode::P, down);
      Input::setButton("Pause", down);
    }
    for (const std::string& expected : c.frames) {
      frames(1);
      EXPECT_EQ(seen(), expected) << "frame " << (&expected - c.frames.data());
    }
  }
}

TEST_F(InputLatchTest, AReleaseAndPressAgainInsideOnePollIsSeenAsBoth) {
  Input::setKey(KeyCode::P, true);
  Input::setButton("Pause", true);
  frames(2);
  ASSERT_EQ(seen(), "hh");
  Input::setKey(KeyCode::P, false);
  Input::setKey(KeyCode::P, true);
  Input::setButton("Pause", false);
  Input::setButton("Pause", true);
  frames(1);
  EXPECT_EQ(seen(), "uu");
  frames(1);
  EXPECT_EQ(seen(), "dd");
  frames(1);
  EXPECT_EQ(seen(), "hh");
}

TEST_F(InputLatchTest, AFrenzyOfTapsEndsInTheStateLastFedWithoutALongBacklog) {
  for (int i = 0; i < 50; ++i) {
    Input::setKey(KeyCode::P, true);
    Input::setKey(KeyCode::P, false);
  }
  int downs = 0;
  for (int i = 0; i < 10; ++i) {
    frames(1);
    downs += Input::getKeyDown(KeyCode::P) ? 1 : 0;
  }
  EXPECT_GE(downs, 1);
  EXPECT_LE(downs, 2) << "a burst is not replayed frame after frame";
  EXPECT_FALSE(Input::getKey(KeyCode::P));
}

TEST_F(InputLatchTest, ReleaseAllLetsGoOfEverythingOnTheNextFrame) {
  Input::setKey(KeyCode::P, true);
  Input::setButton("Pause", true);
  frames(1);
  Input::setKey(KeyCode::P, false);
  Input::setKey(KeyCode::P, true); // still waiting when the focus goes
  Input::releaseAll();
  frames(1);
  EXPECT_EQ(seen(), "uu");
  frames(1);
  EXPECT_EQ(seen(), "--");
}

} // namespace
