#pragma once
// The garage's wheel parts, made from the rim designs: rims (spokes, discs, split spokes and
// deep dishes) in a left and a right version, whose outer face looks out of the vehicle's
// side, the tyre they sit in, and a brake caliper. Axles along X, as the vehicle wheels.

#include "garage/garage_catalog.h"
#include "platform/rendering.h"

namespace scenes::garage_parts {

// Material slots of a rim: 0 the rim colour, 1 the dark well behind and between the spokes.
platform::MeshRef rimMesh(const garage::RimDesign& design, float wheelRadius, float tyreWidth, bool right);
// The tyre alone (Rubber slot of the vehicle materials), with a dark well where the rim sits.
platform::MeshRef tyreMesh(float wheelRadius, float tyreWidth);
// A caliper on the disc behind the rim (slot 0 its paint, 1 the dark disc).
platform::MeshRef caliperMesh(float wheelRadius, float tyreWidth, bool right);

} // namespace scenes::garage_parts
