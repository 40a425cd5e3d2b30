#include "driving/water_collision.h"

waterCollision::~waterCollision() = default;
