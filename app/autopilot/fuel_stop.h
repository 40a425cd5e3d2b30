#pragma once
// What the autopilot does when the game stops the bus for fuel: at a pump it fills the tank
// (the menu closes by itself when the tank is full); with an empty tank it calls the
// emergency fuel truck.

namespace autopilot {

void answerFuelStop();

} // namespace autopilot
