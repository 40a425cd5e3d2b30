// Window events as SDL delivers them: keys, mouse clicks, focus loss and closing the window.

#include <SDL2/SDL.h>

#include "presentation_fixture.h"

namespace {

using presentation_test::GlTest;

// Keeps the pause calls in the order they came, so a test can check their values, their order and
// their number at once.
class PauseRecorder : public engine::Behaviour {
public:
  std::vector<bool> pauses;
  void onApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class SdlEvents : public GlTest {
protected:
  // The quit request and SDL's event queue belong to the process, not to the fixture. Clearing
  // them keeps a leftover event or quit from reaching the next test.
  void TearDown() override {
    engine::Application::clearQuitRequest();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // Queues the event and no more; the input changes when the next frame polls the queue, so a test
  // calls frames() before it looks.
  void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  }
  void window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
};

TEST_F(SdlEvents, KeysReachTheActionsAndTheRawKeys) {
  key(SDL_SCANCODE_W, true);
  key(SDL_SCANCODE_H, true);
  frames(1);
  EXPECT_FLOAT_EQ(engine::Input::getAxis(engine::actions::kThrottle), 1.0f);
  EXPECT_TRUE(engine::Input::getKeyDown(engine::KeyCode::H));
  key(SDL_SCANCODE_W, false);
  frames(1);
  EXPECT_FLOAT_EQ(engine::Input::getAxis(engine::actions::kThrottle), 0.0f);
}

TEST_F(SdlEvents, AKeyPressedAndReleasedBeforeOnePollStillCounts) {
  key(SDL_SCANCODE_P, true);
  key(SDL_SCANCODE_P, false);
  frames(1);
  EXPECT_TRUE(engine::Input::getKeyDown(engine::KeyCode::P));
  EXPECT_TRUE(engine::Input::getButtonDown(engine::actions::kPause));
  // Press and release came in one poll, yet the press shows in the first frame and the release in
  // the second. Applied together, they would cancel out and the press would be lost.
  frames(1);
  EXPECT_TRUE(engine::Input::getKeyUp(engine::KeyCode::P));
  EXPECT_TRUE(engine::Input::getButtonUp(engine::actions::kPause));
}

TEST_F(SdlEvents, MouseClickReachesTheButtonUnderIt) {
  platform::Canvas& c = platform::Canvas::create("HUD");
  int clicks = 0;
  // The whole left half of the screen.
  auto& b = platform::widgets::button(c.transform(), "Half", "", {0, 0}, {0, 0}, {0, 0}, platform::colors::white);
  // The button has size 0 and its lower anchor at (0, 0), so stretching the upper one to (0.5, 1)
  // makes it cover 80 x 120 pixels.
  platform::RectTransform::of(b.gameObject()).anchorMax = {0.5f, 1};
  b.onClick.addListener([&] { ++clicks; });
  for (int x : {20, 140}) { // window pixels from the top-left: left half, then right half
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = 30;
    SDL_PushEvent(&e);
    // The same event is sent again as a release, with its button and position kept. A click needs
    // both halves, and the one at x 140 must miss the button.
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    frames(1);
  }
  EXPECT_EQ(clicks, 1);
  // 30 pixels from the top is 120 - 1 - 30 = 89 from the bottom.
  EXPECT_NEAR(engine::Input::mousePosition().y, kHeight - 1 - 30, 1.0f); // y counts from the bottom
}

TEST_F(SdlEvents, FocusLossPausesAndReleasesInputWhenAsked) {
  auto& rec = engine::GameObject::create("Rec").addComponent<PauseRecorder>();
  frames(1);
  key(SDL_SCANCODE_D, true);
  frames(1);
  EXPECT_FLOAT_EQ(engine::Input::getAxis(engine::actions::kSteer), 1.0f);
  // D is still held and no release is ever sent, so the steering at 0 below shows that losing the
  // focus let go of the key.
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  frames(1);
  EXPECT_EQ(rec.pauses, (std::vector<bool>{true}));
  EXPECT_FLOAT_EQ(engine::Input::getAxis(engine::actions::kSteer), 0.0f);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  frames(1);
  EXPECT_EQ(rec.pauses, (std::vector<bool>{true, false}));
  // With the option off, the second loss of focus must add no call, so the recorder stays at two.
  pres().pauseOnFocusLoss = false;
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  frames(1);
  EXPECT_EQ(rec.pauses.size(), 2u);
}

TEST_F(SdlEvents, ClosingTheWindowQuits) {
  // Checked first, so that the request found at the end can only come from the event.
  EXPECT_FALSE(engine::Application::quitRequested());
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  frames(1);
  EXPECT_TRUE(engine::Application::quitRequested());
}

} // namespace
