#include "modes/parking_level_manager.h"

void ParkingLevelManager::InititateMode() {
  engine::Log::debug("ParkingLevelManager.InititateMode: " + std::to_string(totalHits) + " hits");
}

void ParkingLevelManager::ShowHideParkingCanvas(bool on) {
  engine::Log::debug(std::string("ParkingLevelManager.ShowHideParkingCanvas: ") + (on ? "on" : "off"));
}
