/*
 * Out-of-line destructors for two marker components that have no other code.
 */
#include "core/level_markers.h"

InstantiationPoint::~InstantiationPoint() = default;
LevelFinish::~LevelFinish() = default;
