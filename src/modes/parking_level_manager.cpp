#include "modes/parking_level_manager.h"

void ParkingLevelManager::InititateMode() {
  engine::Log::info("ParkingLevelManager.InititateMode: " + std::to_string(totalHits) + " hits");
}

void ParkingLevelManager::ShowHideParkingCanvas(bool on) {
  engine::Log::info(std::string("ParkingLevelManager.ShowHideParkingCanvas: ") + (on ? "on" : "off"));
}
