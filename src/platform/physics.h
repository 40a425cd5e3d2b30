#pragma once
// Rigid-body physics of the platform layer: rigid bodies, colliders (box, sphere, capsule,
// static triangle mesh), trigger volumes, contacts delivered to the behaviours' contact hooks,
// rays, and the layer collision matrix. The simulation runs in the engine's fixed step.

#include "platform/physics/collider.h"
#include "platform/physics/physics_query.h"
#include "platform/physics/rigidbody.h"
