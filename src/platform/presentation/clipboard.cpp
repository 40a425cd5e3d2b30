#include "platform/clipboard.h"

#include <SDL2/SDL.h>

namespace platform {

namespace {
std::string& copied() {
  static std::string s;
  return s;
}
} // namespace

void Clipboard::setText(const std::string& text) {
  copied() = text;
  // The system clipboard lives with the video subsystem; headless runs never start it.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(text.c_str());
}

std::string Clipboard::text() { return copied(); }

} // namespace platform
