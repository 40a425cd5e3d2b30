#include "scenes/prefabs/rear_view_hud.h"

#include "driving/rear_view_mount.h"
#include "platform/rendering.h"
#include "scenes/prefabs/ui_layout.h"

namespace scenes {

RearViewCameraController& buildRearViewHud(GameControllerScript& gc) {
  engine::Transform& parent = gc.hudPanel ? gc.hudPanel->transform() : gc.transform();
  const UiLayout ui = UiLayout::build("ui/gameplay_rear_view.json", parent);

  engine::GameObject& camObj = engine::GameObject::create("RearViewCamera");
  auto& cam = camObj.addComponent<engine::Camera>();
  cam.fieldOfView = 38;
  cam.farClipPlane = 350;
  cam.targetTexture = kRearViewTexture;
  cam.drawsLensFlares = false;
  camObj.addComponent<RearViewMount>();
  // A wide, low strip like a mirror's.
  platform::RenderTextures::setSize(kRearViewTexture, 432, 152);

  // The controller stays on an active object; the camera and the picture go on and off together.
  engine::GameObject& owner = engine::GameObject::create("RearViewCameraController", &parent);
  auto& controller = owner.addComponent<RearViewCameraController>();
  controller.allRearCams = {engine::Ref<engine::GameObject>(&camObj),
                            engine::Ref<engine::GameObject>(&ui.object("RearViewPicture"))};
  engine::Ref<RearViewCameraController> ref(&controller);
  ui.get<platform::Button>("RearViewButton").onClick.addListener([ref] {
    if (ref) ref->toggleRearViewCam();
  });
  return controller;
}

} // namespace scenes
