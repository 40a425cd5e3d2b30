#pragma once
#include "scenes/prefabs/gameplay_hud.h" // IWYU pragma: export
