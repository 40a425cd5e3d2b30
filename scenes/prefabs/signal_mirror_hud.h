#pragma once
// The HUD's signal mirror (content/ui/gameplay_signal_mirror.json): a small three-lamp head
// beside the speed sign that shows the signal the player's vehicle is driving up to. The city
// traffic's SignalAheadMirror picks the head; this builds the panel and announces it.

#include "core/game_controller_script.h"

class TrafficLightUI;

namespace scenes {

TrafficLightUI& buildSignalMirrorHud(GameControllerScript& gc);

} // namespace scenes
