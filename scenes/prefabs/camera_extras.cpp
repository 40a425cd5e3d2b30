/*
 * Links a new occlusion volume to the chase camera and puts the low-end helper on the screen
 * camera's own object, handing it the screen camera and the views.
 */
#include "scenes/prefabs/camera_extras.h"

#include "driving/optimize_camera_low_end.h"
#include "platform/vehicle_physics.h"

namespace scenes {

CameraOcclude& buildCameraExtras(engine::GameObject& chase, engine::Camera& screen,
                                 const std::vector<engine::Ref<platform::VirtualCamera>>& views) {
  auto* follow = chase.getComponent<engine::VehicleChaseCamera>();
  // Buildings and trees in the way turn see-through, so the camera keeps its distance.
  if (follow) follow->useOcclusion = false;
  engine::GameObject& volume = engine::GameObject::create("CameraOcclusionVolume");
  auto& occlude = volume.addComponent<CameraOcclude>();
  // Without a chase camera the volume is still built and returned; only this link is left out.
  if (follow) occlude.Camera_ = follow;

  auto& lowEnd = screen.gameObject().addComponent<OptimizeCameraLowEnd>();
  lowEnd.theCamera = screen;
  lowEnd.allVCams = views;
  if (auto* lens = chase.getComponent<engine::Camera>()) lowEnd.lensCameras.emplace_back(lens);
  return occlude;
}

} // namespace scenes
