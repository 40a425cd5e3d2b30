/*
 * Raises the channel on every enable, or does nothing when none is set.
 */
#include "frontend/raise_on_enable.h"

void RaiseOnEnable::onEnable() {
  if (channel) channel->Raise();
}
