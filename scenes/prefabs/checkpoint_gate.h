#pragma once
// The checkpoint gates of a career route: a gate over the lane (two posts and a banner) with the
// trigger volume the bus drives through and its speed limit, and the chain of them a level
// advances along.

#include <vector>

#include "content/level_records.h"
#include "platform/engine.h"

class Checkpoint;
class CheckpointObject;

namespace scenes {

// Gate `number` (from 1) at a world pose under the chain's object.
CheckpointObject& buildCheckpointGate(engine::Transform& chain, const content::Pose& pose, int speedLimit, int number);

// An inactive "Checkpoints" object under parent with one gate per record, in order.
Checkpoint& buildCheckpointChain(engine::Transform& parent, const std::vector<content::CheckpointRecord>& gates);

} // namespace scenes
