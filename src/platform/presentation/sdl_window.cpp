// SDL window, GL context and events.

#include "platform/presentation/sdl_window.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>

#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/presentation/input_mapper.h"
#include "platform/presentation/quiet_alsa.h"
#include "platform/ui.h"

namespace platform::detail {

using engine::KeyCode;

namespace {
// Maps physical key positions, so the layout does not matter. The three ranges rely on SDL and
// KeyCode both numbering those keys in one unbroken run: D is A plus 3 in each.
KeyCode keyFor(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
  // SDL numbers 0 after 9, not before 1, so it cannot share the range above.
  case SDL_SCANCODE_0: return KeyCode::Alpha0;
  case SDL_SCANCODE_SPACE: return KeyCode::Space;
  case SDL_SCANCODE_RETURN:
  case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
  case SDL_SCANCODE_ESCAPE:
  // The Android back button acts as Escape.
  case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
  case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
  case SDL_SCANCODE_TAB: return KeyCode::Tab;
  case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
  case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
  case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
  case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
  case SDL_SCANCODE_UP: return KeyCode::UpArrow;
  case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
  case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
  case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
  default: return KeyCode::None;
  }
}

// Returns false for a button the game has no name for and leaves out unset, so the caller must
// test the result before reading it.
bool padButtonFor(Uint8 b, PadButton& out) {
  switch (b) {
  case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
  case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
  case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
  case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
  case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
  case SDL_CONTROLLER_BUTTON_GUIDE: out = PadButton::Guide; return true;
  case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
  case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::LeftStick; return true;
  case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::RightStick; return true;
  case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
  case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
  case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DPadUp; return true;
  case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DPadDown; return true;
  case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DPadLeft; return true;
  case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DPadRight; return true;
  default: return false;
  }
}

// Controllers with an accelerometer report it for the tilt steering; the others steer by stick.
SDL_GameController* enableMotionSensor(SDL_GameController* pad) {
  // SDL leaves sensors off until asked, so without this no sensor events would arrive. The pad is
  // returned either way, which lets the call wrap an opened controller.
  if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL))
    SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
  return pad;
}

bool padAxisFor(Uint8 a, PadAxis& out) {
  switch (a) {
  case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; return true;
  case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY; return true;
  case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::RightX; return true;
  case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::RightY; return true;
  case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::TriggerLeft; return true;
  case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::TriggerRight; return true;
  default: return false;
  }
}

// Tries one video driver (null: SDL's choice); the window and context on success.
// The video subsystem stays up for the rest of the process once started: restarting it for
// every window unloads and reloads the GL driver, which is slow and makes the driver's own
// allocations look leaked to leak checkers. Another driver than the running one restarts it.
bool startVideo(const char* driver, std::string& error) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    // SDL counts InitSubSystem calls, so a running driver that fits is kept without starting it
    // again; that way the single quit below really shuts it down.
    const char* current = SDL_GetCurrentVideoDriver();
    const bool offscreenNow = current && std::strcmp(current, "offscreen") == 0;
    // With no driver named, any running one will do except offscreen, which would give a window
    // that nobody can see.
    if (driver ? (current && std::strcmp(current, driver) == 0) : !offscreenNow) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // The hint is read when the subsystem starts, so it has to be set or cleared before the init
  // call.
  if (driver)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  else
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video") + (driver ? std::string(" (") + driver + ")" : "") + ": " +
            SDL_GetError();
    return false;
  }
  // Hold one reference to the GL library so closing the last window does not unload it.
  SDL_GL_LoadLibrary(nullptr);
  return true;
}

// On failure win and ctx are null again and error says why, so the caller can try another driver
// with the same variables.
bool tryOpen(const char* driver, const PresentationConfig& cfg, bool hidden, SDL_Window*& win, SDL_GLContext& ctx,
             std::string& error) {
  if (!startVideo(driver, error)) return false;
  // SDL reads these attributes when it creates the window and context, so they come first. The
  // reset clears whatever an earlier attempt left behind.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (hidden) flags |= SDL_WINDOW_HIDDEN;
  // A hidden window never goes fullscreen, whatever the configuration asks for.
  if (cfg.fullscreen && !hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  win =
      SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width, cfg.height, flags);
  if (!win) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  ctx = SDL_GL_CreateContext(win);
  if (!ctx) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(win);
    win = nullptr;
    return false;
  }
  // epoxy reads the version from the current context, so this has to come before the check below.
  SDL_GL_MakeCurrent(win, ctx);
  // epoxy gives the version as ten times major plus minor, so 3.3 is 33.
  if (epoxy_gl_version() < 33) {
    error = "the OpenGL context is older than 3.3";
    // The context goes before its window, and both pointers are cleared so that the owner's
    // destructor does not free them a second time.
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
    win = nullptr;
    ctx = nullptr;
    return false;
  }
  return true;
}
} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const PresentationConfig& cfg, std::string& error) {
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  // With both hints off, a touch is not repeated as a mouse event nor a click as a touch.
  // Otherwise one tap would reach the EventSystem twice, under two pointer ids.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  const bool offscreen = cfg.video == VideoBackend::Offscreen;
  // Keeps the offscreen driver's message apart from that of the hidden window tried after it, so
  // that if both fail the caller sees the two joined.
  std::string first;
  bool ok = false;
  if (offscreen) {
    // No display needed: SDL's offscreen driver gives an EGL context; else a hidden window.
    ok = tryOpen("offscreen", cfg, false, w->window_, w->context_, first);
    w->offscreenDriver_ = ok;
    if (!ok) ok = tryOpen(nullptr, cfg, true, w->window_, w->context_, error);
  } else {
    ok = tryOpen(nullptr, cfg, false, w->window_, w->context_, error);
  }
  // The driver choice was for this window; clearing the hint keeps it from deciding a later start
  // of SDL video.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!ok) {
    if (!first.empty()) error = first + "; " + error;
    return nullptr;
  }
  w->visible_ = !offscreen;
  // An offscreen window has no display to wait for, so it swaps without delay whatever the quality
  // setting says.
  w->vSync_ = offscreen ? 0 : engine::QualitySettings::vSyncCount();
  SDL_GL_SetSwapInterval(w->vSync_ > 0 ? 1 : 0);
  if (!offscreen && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_IsGameController(i))
        if (auto* pad = SDL_GameControllerOpen(i)) w->pads_.push_back(enableMotionSensor(pad));
    // Haptic pulses are felt as rumble on every connected controller that has motors.
    SdlWindow* self = w.get();
    // The callback holds a plain pointer to this window and reads its pads at each pulse, so the
    // destructor must take it away before the pads are closed.
    platform::HapticsFacility::setRumble([self](const platform::HapticsFacility::Pulse& p) {
      // Strengths are clamped to 0..1 and scaled to SDL's 16-bit range, so 0.5 becomes 32767.
      // Without the clamp, a value above 1 would not fit in Uint16.
      const auto strength = [](float s) { return static_cast<Uint16>(std::clamp(s, 0.0f, 1.0f) * 0xFFFF); };
      for (SDL_GameController* pad : self->pads_)
        SDL_GameControllerRumble(pad, strength(p.lowStrength), strength(p.highStrength),
                                 static_cast<Uint32>(std::max(p.milliseconds, 0)));
    });
  }
  if (!offscreen) SDL_StartTextInput();
  w->refreshSize();
  return w;
}

SdlWindow::~SdlWindow() {
  if (!pads_.empty() || visible_) platform::HapticsFacility::setRumble(nullptr);
  for (auto* p : pads_) SDL_GameControllerClose(p);
  if (!pads_.empty() || visible_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // The context is deleted while its window still exists. SDL's video subsystem is left running,
  // as startVideo expects.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

// Takes the size in pixels, which on a high-density display is larger than the window size, and
// passes it on to engine::Screen. Neither side is ever below 1, so dividing by them is possible
// even for a minimised window.
void SdlWindow::refreshSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  width_ = std::max(1, w), height_ = std::max(1, h);
  engine::Screen::setSize(width_, height_);
}

// Turns SDL's window coordinates, with y down from the top, into pixels with y up from the bottom.
// In an 800x600 window with 1600x1200 pixels, (100, 0) becomes (200, 1199).
engine::Vec2 SdlWindow::toScreen(int x, int y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const float sx = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(height_) / static_cast<float>(wh) : 1.0f;
  return {static_cast<float>(x) * sx, static_cast<float>(height_) - 1.0f - static_cast<float>(y) * sy};
}

void SdlWindow::pollEvents(bool pauseOnFocusLoss) {
  // Follows a change of the vSync setting during play; the stored value saves calling the driver
  // on each poll.
  if (visible_ && engine::QualitySettings::vSyncCount() != vSync_) {
    vSync_ = engine::QualitySettings::vSyncCount();
    SDL_GL_SetSwapInterval(vSync_ > 0 ? 1 : 0);
  }
  InputMapper& map = inputMapper();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
    case SDL_QUIT: engine::Application::quit(); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
        refreshSize();
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Key releases made while another window has the focus are not delivered here, so anything
        // held down would otherwise stay pressed.
        map.releaseAll();
        // paused_ pairs the two notifications: the game hears of a resume only after it was told
        // of a pause, and focus lost twice in a row counts once.
        if (pauseOnFocusLoss && !paused_) {
          paused_ = true;
          engine::Engine::current().notifyApplicationPause(true);
        }
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && paused_) {
        paused_ = false;
        engine::Engine::current().notifyApplicationPause(false);
      } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        engine::Application::quit();
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
        setFullscreen(!engine::Screen::fullScreen());
      // This stands before the repeat check below, so holding Backspace goes on deleting in the
      // focused text field.
      if (down && EventSystem::focused()) {
        if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) EventSystem::backspace();
        if (e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)
          EventSystem::submit();
      }
      // Auto-repeat is not a new press, so the input mapper sees one down and one up for each key.
      if (e.key.repeat) break;
      const KeyCode k = keyFor(e.key.keysym.scancode);
      if (k != KeyCode::None) map.key(k, down);
      break;
    }
    case SDL_TEXTINPUT:
      // Typed characters come through this event, not through the key events, since it carries the
      // text that layout and input method produce, in UTF-8.
      if (EventSystem::focused()) EventSystem::textEntered(e.text.text);
      break;
    case SDL_MOUSEMOTION: {
      const auto p = toScreen(e.motion.x, e.motion.y);
      engine::Input::setMousePosition(p);
      // The mouse position is updated on every motion, but the UI gets a move only while the left
      // button is held, as with a finger that is down.
      if (e.motion.state & SDL_BUTTON_LMASK) EventSystem::pointerMove(p, 0);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) {
        const auto p = toScreen(e.button.x, e.button.y);
        engine::Input::setMousePosition(p);
        if (e.type == SDL_MOUSEBUTTONDOWN)
          EventSystem::pointerDown(p, 0);
        else
          EventSystem::pointerUp(p, 0);
      }
      break;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      // The pointer position is asked for separately, in window coordinates, so it goes through
      // toScreen like the others.
      SDL_GetMouseState(&mx, &my);
      EventSystem::scrollWheel(toScreen(mx, my), static_cast<float>(e.wheel.y));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // SDL gives touch positions as fractions of the window, from 0 to 1 with y down, so they
      // scale straight to pixels and need no toScreen.
      const engine::Vec2 p{e.tfinger.x * static_cast<float>(width_),
                           (1.0f - e.tfinger.y) * static_cast<float>(height_)};
      // Id 0 belongs to the mouse, so fingers start at 1. Down, move and up derive the same id
      // from the same finger, which ties a gesture together.
      const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
      if (e.type == SDL_FINGERDOWN)
        EventSystem::pointerDown(p, id);
      else if (e.type == SDL_FINGERUP)
        EventSystem::pointerUp(p, id);
      else
        EventSystem::pointerMove(p, id);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (auto* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(enableMotionSensor(pad));
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads_.begin(); it != pads_.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          pads_.erase(it);
          // A controller that is gone sends no releases for what was held on it.
          map.releaseAll();
          break;
        }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton b;
      // Buttons unknown to padButtonFor are ignored, and b is read only after it returned true.
      if (padButtonFor(e.cbutton.button, b)) map.padButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERSENSORUPDATE:
      // Other sensors report through the same event, so the kind is checked before the first two
      // values are taken as acceleration.
      if (e.csensor.sensor == SDL_SENSOR_ACCEL) map.tilt(tiltSteer(e.csensor.data[0], e.csensor.data[1]));
      break;
    case SDL_CONTROLLERAXISMOTION: {
      PadAxis a;
      // Scales SDL's 16-bit value to a fraction: a stick at 16384 gives about 0.5, and a trigger
      // runs from 0 to 1.
      if (padAxisFor(e.caxis.axis, a)) map.padAxis(a, static_cast<float>(e.caxis.value) / 32767.0f);
      break;
    }
    default: break;
    }
  }
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

// The setting is recorded even for a window that is not visible; there the rest is skipped. A
// visible one changes size, so the new size is read at once.
void SdlWindow::setFullscreen(bool on) {
  engine::Screen::setFullScreen(on);
  if (!visible_) return;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  refreshSize();
}

void SdlWindow::setPortrait(bool portrait) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // Nothing to do when the window already has the wanted shape, or is square and has no shape to
  // turn. Otherwise the sides are swapped: 1280x720 becomes 720x1280.
  if ((h > w) == portrait || w == h) return;
  if (engine::Screen::fullScreen() && visible_) return; // a desktop cannot turn; keep its shape
  SDL_SetWindowSize(window_, h, w);
  // SDL resizes from the top left corner, so the turned window is centred again to keep it on the
  // desktop.
  if (visible_) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  refreshSize();
}

// Returns null with a reason in error when there is no sound, and a playing device otherwise.
std::unique_ptr<SdlAudio> SdlAudio::open(std::string& error) {
  const QuietAlsaErrors quiet; // the one line the caller logs says it all
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound driver, so the game plays silently (") + SDL_GetError() + ")";
    return nullptr;
  }
  // The zeroed spec has no callback, which is what makes SDL accept samples through
  // SDL_QueueAudio.
  SDL_AudioSpec want{}, have{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  // The last 0 allows no deviation from want: SDL converts to whatever the hardware uses, so the
  // mono float format holds for queue and queuedFrames.
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    error = std::string("no sound device found, so the game plays silently (") + SDL_GetError() + ")";
    // Undoes the start above, since no SdlAudio exists yet whose destructor would do it. The error
    // text is read before this call can change it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudio> a(new SdlAudio());
  a->device_ = dev;
  // SDL opens a device paused; this starts it.
  SDL_PauseAudioDevice(dev, 0);
  return a;
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Shuts SDL down completely only if no subsystem is left. While video runs, the mask is not zero
  // and the window is left alone.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

// With one channel a frame is a single float, so 4096 queued bytes are 1024 frames.
int SdlAudio::queuedFrames() const { return static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(float)); }

// SDL copies the samples, so the caller may reuse the vector straight away.
void SdlAudio::queue(const std::vector<float>& mono) {
  if (!mono.empty()) SDL_QueueAudio(device_, mono.data(), static_cast<Uint32>(mono.size() * sizeof(float)));
}

} // namespace platform::detail
