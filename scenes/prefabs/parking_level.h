#pragma once
// The parking play of the gameplay scene: the parking controller with its HUD (chances, the
// precision prompt, the top-down camera's picture, the ramp prompt), the top-down camera, the
// two parking spots' behaviours and the showcase camera, and the parking lots themselves.

class GameControllerScript;
class LevelManager;

namespace scenes {

struct Destinations;

// `selectedLevel` is the level the scene opens: its lot decides how its precision spot checks.
void buildParkingLevel(GameControllerScript& gc, LevelManager& manager, const Destinations& dest, int selectedLevel);

} // namespace scenes
