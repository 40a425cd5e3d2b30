#include "route/stop_player.h"

#include "platform/engine/game_object.h"

void StopPlayer::StopPlayerKinematic(engine::Transform& positionToSet) {
  engine::Log::info("StopPlayer.StopPlayerKinematic: " + positionToSet.gameObject().name());
}
