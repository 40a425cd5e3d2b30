#pragma once
// The SDL window with its GL context, and the translation of SDL events into input, widget
// pointers, focus, resize and quit.

#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

struct SDL_Window;
typedef void* SDL_GLContext;
typedef struct _SDL_GameController SDL_GameController;

namespace platform::detail {

class SdlWindow {
public:
  // A window (visible, or hidden for Offscreen when the offscreen driver has no GL), with a
  // current GL 3.3 core context. Null with a reason on failure.
  static std::unique_ptr<SdlWindow> open(const PresentationConfig& config, std::string& error);
  ~SdlWindow();

  // Handles pending events; pauseOnFocusLoss decides whether focus loss pauses the game.
  void pollEvents(bool pauseOnFocusLoss);
  void swap();
  int width() const { return width_; }
  int height() const { return height_; }
  bool visible() const { return visible_; }
  bool offscreenDriver() const { return offscreenDriver_; }
  void setFullscreen(bool on);
  // Turns the window to portrait or landscape proportions.
  void setPortrait(bool portrait);

private:
  SdlWindow() = default;
  void refreshSize();
  engine::Vec2 toScreen(int x, int y) const;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::vector<SDL_GameController*> pads_;
  int width_ = 0, height_ = 0;
  bool visible_ = false;
  bool offscreenDriver_ = false;
  bool paused_ = false;
  int vSync_ = 0;
};

// The SDL sound device fed from the main loop (no callback thread touches game objects).
class SdlAudio {
public:
  static std::unique_ptr<SdlAudio> open(std::string& error);
  ~SdlAudio();
  // Frames waiting to be played.
  int queuedFrames() const;
  void queue(const std::vector<float>& mono);

private:
  SdlAudio() = default;
  unsigned device_ = 0;
};

} // namespace platform::detail
