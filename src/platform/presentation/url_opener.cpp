/*
 * Hands an address to the desktop through SDL and logs the outcome; empty addresses and headless
 * runs return false before that.
 */
#include "platform/url_opener.h"

#include <SDL.h>
#include <string>

#include "platform/engine.h"

namespace platform {

bool openUrl(std::string_view url) {
  // A string_view need not end in a null, which SDL_OpenURL needs.
  const std::string address(url);
  if (address.empty()) {
    engine::Log::warning("Open URL: no address is set");
    return false;
  }
  if (engine::Application::isHeadless()) {
    engine::Log::info("Open URL (headless, not opened): " + address);
    return false;
  }
  if (SDL_OpenURL(address.c_str()) != 0) {
    engine::Log::warning("Open URL: the desktop could not open " + address + ": " + SDL_GetError());
    return false;
  }
  engine::Log::info("Open URL: " + address);
  return true;
}

} // namespace platform
