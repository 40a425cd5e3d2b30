/*
 * Swaps shaders and hides objects once, on start; exactly 2900 MB changes nothing.
 */
#include "frontend/optimizer.h"

void Optimizer::start() {
  if (engine::Device::systemMemoryMB() >= kFullSceneFromMB) return;
  for (const auto& m : materilsToSetDiffuse)
    if (m) m->shader = kSimpleShader;
  for (const auto& o : disableObjs)
    if (o) o->setActive(false);
}
