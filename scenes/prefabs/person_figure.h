#pragma once
// The low-poly person of the town and the buses: legs with shoes, a body with arms and hands,
// a head with hair, in a handful of looks. Walking figures swing their legs with their stride;
// seated ones are one mesh.

#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"

namespace scenes {

// The material slots of personMaterials.
enum PersonSlot { Shirt, Trousers, Skin, Hair, Shoes };

// The whole person standing at the origin, facing +Z, about 1.75 m tall.
platform::MeshRef personMesh();
// Shirt, trousers, skin, hair and shoes of one of several looks (any number picks one).
std::vector<platform::MaterialRef> personMaterials(int look);

// A "Figure" child of parent: the body with two legs of its own, swung while the figure's
// parent moves. Animators added to it pose the whole figure.
engine::GameObject& addWalkingFigure(engine::GameObject& parent, int look);

} // namespace scenes
