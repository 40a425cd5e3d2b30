#pragma once
// The dashboard on the gameplay HUD (content/ui/gameplay_dashboard.json): the speedometer with
// its radial gauge and the gear readout.

namespace scenes {

// Builds the dashboard on the "HUD" canvas (nothing without one).
void buildDashboard();

} // namespace scenes
