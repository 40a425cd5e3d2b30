#pragma once
// Starting a level straight from the command line, and handing it to the autopilot.

#include <functional>

#include "app/command_line.h"

namespace app {

// Stores the level to play as the career selection (before the first scene opens).
void selectLevel(int level);
// Puts the autopilot on the selected level's route; false (logged) when there is none.
// `stopWithResult`: once the level is cleared (and its results shown) or failed, the game quits,
// or `afterResults` runs instead when given (the run goes on elsewhere).
bool attachAutopilot(bool stopWithResult, std::function<void()> afterResults = {});

// The autopilot attached from now on drives the test drive that breaks each rule once.
void setRuleBreakingDrive(bool on);

// How the autopilot's level ended: 0 cleared, 1 failed, 3 still playing when the run stopped.
int autoplayResult();

} // namespace app
