#include "scenes/scene_registry.h"

#include "platform/engine.h"
#include "scenes/showroom_scene.h"

namespace scenes {

void registerAllScenes() {
  // Until the boot scene exists, index 0 is an empty scene with one camera-less root.
  engine::SceneManager::registerScene(0, "Boot", [] { engine::GameObject::create("SceneRoot"); });
  engine::SceneManager::registerScene(kShowroomScene, "Showroom", buildShowroomScene);
}

} // namespace scenes
