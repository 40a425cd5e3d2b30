#pragma once
// The developer showroom's HUD (content/ui/showroom_hud.json): one of each widget kind, kept
// alive by ShowroomHud, with the on-screen driving controls and the frame counter.

namespace scenes {

// Builds the HUD; the showroom's bus (when built first) lends it its engine sound and door.
void buildShowroomHud();

} // namespace scenes
