#pragma once
// The multiplayer room component. For now it only logs; leaving the room and disconnecting
// come with the multiplayer work.

#include "platform/engine.h"

class DSMultiplayer : public engine::Behaviour {
public:
  // In a multiplayer scene both leave the room and disconnect before the level flow restarts
  // or goes to the menu.
  void RestartGame();
  void GoToMenu();
};
