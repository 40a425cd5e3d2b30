#include "driving/occlude_when_pointed.h"

void OccludeWhenPointed::awake() {
  if (!renderer) renderer = getComponent<platform::MeshRenderer>();
  if (renderer) startMaterials_ = renderer->materials();
  transparent_ = platform::Materials::find("Transparent");
  if (!transparent_) engine::Log::error("OccludeWhenPointed: no material named \"Transparent\"");
}

void OccludeWhenPointed::ChangeMatAlpha() {
  if (switched_ || !renderer || !transparent_) return;
  // Taken again now: a material swap since the start (a night look, a surface change) is what
  // comes back afterwards.
  startMaterials_ = renderer->materials();
  const std::size_t parts = std::max<std::size_t>(1, startMaterials_.size());
  renderer->setMaterials(std::vector<platform::MaterialRef>(parts, transparent_));
  switched_ = true;
}

void OccludeWhenPointed::ReturnMat() {
  if (!switched_ || !renderer) return;
  renderer->setMaterials(startMaterials_);
  switched_ = false;
}
