/*
 * Puts the material on the mesh when called, or only warns if either is unset.
 */
#include "driving/surface_mat_change.h"

void SurfaceMatChange::ChangeMaterialOfSurface() {
  if (!mesh || !material) {
    engine::Log::warning("SurfaceMatChange on " + gameObject().name() + ": no material or renderer set");
    return;
  }
  mesh->setMaterial(material);
}
