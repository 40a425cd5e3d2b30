#pragma once
// The destination objects the level setup places for the chosen level's mode: the career
// destination the bus glides onto, the older hold-in-area destination, and the two parking
// bays. Each is an inactive trigger volume with its marking and arrow; the arrivals are added
// once the level flow they report to exists.

#include "platform/engine.h"

class CareerArrowSystem;
class GameControllerScript;
class LevelController;
class LevelManager;

namespace scenes {

struct Destinations {
  engine::Ref<engine::GameObject> finalDestination; // the older career destination
  engine::Ref<engine::GameObject> newCareerDestination;
  engine::Ref<engine::GameObject> parking;
  engine::Ref<engine::GameObject> parkingPrecision;
};

Destinations buildDestinations();

// The career arrival (celebration, the destination view on the bus) and the hold-in-area
// arrival of the older destination; each is hidden until the route's last checkpoint when it
// is the chosen level's end.
void addDestinationArrivals(const Destinations& dest, GameControllerScript& gc, LevelController& levelController,
                            LevelManager& manager, engine::Ref<CareerArrowSystem> arrows);

} // namespace scenes
