#include "platform/fatal_error.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <iostream>

namespace platform {

void showFatalError(const std::string& title, const std::string& message, bool windowed) {
  if (!windowed || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))) return;
  // No parent window: the game's own window may already be half torn down.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) != 0)
    std::cerr << title << ": the error dialog could not be shown (" << SDL_GetError() << ")" << std::endl;
}

} // namespace platform
