#pragma once
// Swaps the look of a surface when a scene event asks (a road turning wet, a floor lighting up).

#include "platform/engine.h"
#include "platform/rendering.h"

class SurfaceMatChange : public engine::Behaviour {
public:
  platform::MaterialRef material;
  engine::Ref<platform::MeshRenderer> mesh;

  void ChangeMaterialOfSurface();
};
