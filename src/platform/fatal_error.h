#pragma once
// Telling the player why the game has to stop: the message goes to standard error, and when
// the game has a window it also comes up in an error dialog the player closes.

#include <string>

namespace platform {

// Prints "<title>: <message>" as one line on standard error; with `windowed` and a display,
// shows the same text in a modal error dialog and returns once the player closes it.
void showFatalError(const std::string& title, const std::string& message, bool windowed);

} // namespace platform
