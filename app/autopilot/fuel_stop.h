#pragma once
// What the autopilot does when the game stops the bus for fuel: at a pump it fills the tank
// (the menu closes by itself when the tank is full); with an empty tank it calls the
// emergency fuel truck; at a hold-to-fill task it holds the button until the task is done.

namespace autopilot {

void answerFuelStop();

} // namespace autopilot
