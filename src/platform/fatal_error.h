#pragma once
// Telling the player why the game has to stop: with a window, an error dialog the player
// closes; without one (headless, no display) nothing, as the message is already logged.

#include <string>

namespace platform {

// With `windowed` and a display, shows the message in a modal error dialog and returns once
// the player closes it; when the dialog cannot be shown, says so on standard error.
void showFatalError(const std::string& title, const std::string& message, bool windowed);

} // namespace platform
