/*
 * Cuts rendering cost in one pass at start; without theCamera, or on a device not rated low-end,
 * it changes no camera at all.
 */
#include "driving/optimize_camera_low_end.h"

#include "frontend/optimizations_anr.h"

void OptimizeCameraLowEnd::start() {
  if (!theCamera || !OptimizationsANR::IsLowEnd()) return;
  theCamera->renderingPath = engine::RenderingPath::VertexLit;
  for (const auto& v : allVCams)
    if (v) v->farClipPlane = kLowEndFarClip;
  for (const auto& c : lensCameras)
    if (c) c->farClipPlane = kLowEndFarClip;
  theCamera->drawsLensFlares = false;
}
