#pragma once
// Opens a web address with the desktop's own opener (the browser the user chose). Headless
// runs, and an empty address, only log it.

#include <string_view>

namespace platform {

// False when nothing was opened (headless, empty, or the desktop refused).
bool openUrl(std::string_view url);

} // namespace platform
