#pragma once
// The keyboard and controller side of the gameplay screens: runs the shortcuts of the action
// tables the HUD and its dialogues bind (see ActionTable), so every control on screen has a key
// and a controller button, bound once beside its button.

#include <memory>
#include <vector>

#include "core/action_table.h"
#include "core/game_controller_script.h"
#include "platform/engine.h"

class GameplayShortcuts : public engine::Behaviour {
public:
  engine::Ref<GameControllerScript> controller;
  std::vector<std::shared_ptr<const ActionTable>> tables;

  // The shortcuts of the gameplay scene's controller object (made on first use).
  static GameplayShortcuts& of(GameControllerScript& controller);

protected:
  void update() override;
};
