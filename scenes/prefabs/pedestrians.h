#pragma once
// The town's pedestrians: people walking up and down the pavements of the city, each a
// CivilianController on a WaypointFollower over a looped path, with a kinematic body a
// vehicle can knock down; and a few citizens waiting at the bus terminal, one of them shown
// at random by a CitizenSelector.

#include <string>
#include <vector>

#include "content/road_network.h"
#include "platform/engine.h"

class CitizenSelector;
class CivilianController;

namespace scenes {

// One pedestrian: a root "Pedestrian" holding the looped path (the given points, in order),
// a "Walker" holder and the "Person" standing at `at`, who walks to the first point and then
// on along the loop. The person's root is what a knock-down removes.
CivilianController& buildPedestrian(engine::Transform* parent, const std::vector<engine::Vec3>& loop, engine::Vec3 at,
                                    float speed, int look);

// `count` pedestrians on the pavements round the city blocks of the road network, under a
// "Pedestrians" object, one to a side of a block: first beside the roads the routes (lists of
// road nodes) use most, then nearest the middle of the city. Returns how many were placed.
int placePedestrians(const content::RoadNetwork& net, const std::vector<std::vector<std::string>>& routes, int count);

// `count` citizens standing side by side at a pose, one of them shown.
CitizenSelector& buildWaitingCitizens(engine::Vec3 at, float yaw, int count);

} // namespace scenes
