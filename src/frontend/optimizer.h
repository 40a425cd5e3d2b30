#pragma once
// Lightens a scene on devices with little memory: below 2900 MB the listed materials take the
// simple diffuse shader and the listed objects are hidden.

#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"

class Optimizer : public engine::Behaviour {
public:
  static constexpr int kFullSceneFromMB = 2900;
  static constexpr const char* kSimpleShader = "Mobile/Diffuse";

  std::vector<platform::MaterialRef> materilsToSetDiffuse;
  std::vector<engine::Ref<engine::GameObject>> disableObjs;

protected:
  void start() override;
};
