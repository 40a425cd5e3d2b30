#pragma once
// The parking-level controller. For now it holds the allowed hits and logs what it is asked;
// counting hits, the chances display and the parking canvas come with the parking work.

#include "platform/engine.h"

class ParkingLevelManager : public engine::Behaviour {
public:
  int totalHits = 5;

  // Starts a parking level (called when a level of mode 1 or 2 starts).
  void InititateMode();
  void ShowHideParkingCanvas(bool on);
};
