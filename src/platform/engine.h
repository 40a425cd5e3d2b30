#pragma once
// The game engine of the platform layer: scene objects and transforms, components and
// behaviours with their lifecycle, checked references, templates, timed calls by name,
// waiting routines, time, scenes by build index, designer-bound responses, device facts,
// logging, randomness and the frame loop on a real or simulated clock.

#include "platform/engine/camera.h"
#include "platform/engine/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/contacts.h"
#include "platform/engine/device.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/input_actions.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "platform/engine/ref.h"
#include "platform/engine/resources.h"
#include "platform/engine/response.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
