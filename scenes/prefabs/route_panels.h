#pragma once
// The route's widgets on the gameplay HUD: the distance label (content/ui/gameplay_distance.json)
// and the results panel beside the clear dialogue's card (content/ui/level_results.json).

class DistanceCalculator;
class GameControllerScript;

namespace scenes {

// The distance driven, on the "HUD" canvas (nothing without one).
void buildDistanceLabel(DistanceCalculator& distance);
// The results rows of the clear dialogue: a label, a value and the points of each row; beside
// them the traffic rules judged during the level, each with a tick or a cross.
void buildResultsPanel(GameControllerScript& controller);

} // namespace scenes
