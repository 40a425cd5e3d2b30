#pragma once
// On a level's object: runs its response when the channel is raised, but only in the level
// being played.

#include "core/game_event.h"

class LevelEventResponse : public GameEventListenerMB {
public:
  engine::Response toInvokeOnEventRaisedForThisLevel;

  void OnEventRaised() override;
};
