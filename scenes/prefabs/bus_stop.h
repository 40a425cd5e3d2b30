#pragma once
// A bus stop of a career route with its passengers: the trigger volume with its BusStopParking,
// the shelter (or the restaurant), the bay marking and its arrow, the passengers who leave the
// bus there (hidden in the bus until they walk out) and those who wait on the kerb to board.

#include <string>
#include <vector>

#include "content/level_records.h"
#include "platform/engine.h"

class BusStopParking;
class PassengerController;

namespace scenes {

// Where the front door sits on a bus 12 m long: this far ahead of the bus's centre, on its
// right-hand side (the kerb side). Stops put their shelter and waiting passengers beside it.
constexpr float kDoorAhead = 3.8f;

// Names the "Passenger" layer (the passengers' bodies, seen by their look-ahead ray) unless it
// is named already, and returns it.
int definePassengerLayer();

// One walking passenger on the "Passenger" layer with its walker, body and figure (animated
// with the states "Idle0".."Idle4" and "Walk0".."Walk3"), at a local pose under parent (or at
// a world pose without one).
PassengerController& buildPassenger(engine::Transform* parent, const std::string& name, engine::Vec3 position,
                                    float yaw, int look);

// One stop at the record's pose, its passengers wired to it; `number` names it ("BusStop_2").
BusStopParking& buildBusStop(engine::Transform& parent, const content::BusStopRecord& record, int number);

// The hunger rules of a stop, bound to its responses: hunger pauses and is reset at a
// restaurant and the meal rewards; at an ordinary stop hunger runs once passengers ride, when a
// restaurant stop lies further on (`restaurantAhead`).
void bindStopHunger(BusStopParking& stop, bool restaurantAhead);

// The stops of one level (with their hunger rules) under a "BusStops" child of the level's
// elements.
void buildBusStops(engine::Transform& elements, const std::vector<content::BusStopRecord>& stops);

} // namespace scenes
