/*
 * Drops the raised event unless the Level on the same object is marked current.
 */
#include "core/level_event_response.h"

#include "core/level.h"

void LevelEventResponse::OnEventRaised() {
  const Level* level = getComponent<Level>();
  if (!level || !level->currentLevel) return;
  toInvokeOnEventRaisedForThisLevel.invoke();
  GameEventListenerMB::OnEventRaised();
}
