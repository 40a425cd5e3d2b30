#pragma once
// The bus's horn: a BusRandomHorn on a "Horn" child of the bus, with its own source at the bus
// and three horn clips; the player's horn control plays one of them at random.

#include "platform/engine.h"

class BusRandomHorn;

namespace scenes {

BusRandomHorn& addRandomHorn(engine::GameObject& bus);

} // namespace scenes
