#pragma once
// The frame-rate read-out in the top-left corner: the smoothed frame time and the frames per
// second it makes. F3 shows and hides it.

#include <string>

#include "platform/engine.h"

class FPSDisplay : public engine::Behaviour {
public:
  float deltaTime = 0; // smoothed frame time, seconds
  bool shown = false;

  // "20.0 ms (50 fps)" for a smoothed frame time of 0.02 s.
  static std::string readout(float deltaTime);
  // The read-out on an object that lives across scene loads; `shown` from the start or not.
  static FPSDisplay& install(bool shown);

protected:
  void update() override;
  void onGUI() override;
};
