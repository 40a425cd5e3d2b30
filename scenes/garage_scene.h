#pragma once
// Scene 5, the garage: the vehicle chosen in the menu on a turntable in a lit workshop, a
// camera for each part it changes, and the screen of tabs, items, price and plate text.

namespace scenes {

void buildGarageScene();

} // namespace scenes
