#pragma once
// Level settings in failure messages, written as the level list writes them.

#include <ostream>

#include "content/level_records.h"
#include "content/record_fields.h"

namespace content {

inline void PrintTo(const LevelSettings& s, std::ostream* os) { *os << levelSettingsFields().write(s).dump(); }

} // namespace content
