#pragma once
// The developer showroom (build index 100): ground, road, vehicles of primitives, lights,
// effects and a HUD with every widget kind, for looking at the presentation layer.

namespace scenes {

inline constexpr int kShowroomScene = 100;
void buildShowroomScene();

} // namespace scenes
