#pragma once
// The gameplay scene (build index 2, and the lighter 9): the world, every level of the game
// side by side, the level setup and level flow controllers, the cameras and the HUD.

namespace scenes {

// `light` builds fewer buildings and no shadows, for devices with less memory.
void buildGameplayScene(bool light);

} // namespace scenes
