#pragma once
// On scenery that may stand between the chase camera and the vehicle (a building, a tree): it
// turns see-through while it is in the way and gets its own look back afterwards.

#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"

class OccludeWhenPointed : public engine::Behaviour {
public:
  // The renderer that turns see-through (the one on this object when not set).
  engine::Ref<platform::MeshRenderer> renderer;

  // Puts the "Transparent" material on every part of the renderer.
  void ChangeMatAlpha();
  // Gives the renderer back the materials it had before.
  void ReturnMat();
  bool switched() const { return switched_; }

protected:
  void awake() override;

private:
  std::vector<platform::MaterialRef> startMaterials_;
  platform::MaterialRef transparent_;
  bool switched_ = false;
};
