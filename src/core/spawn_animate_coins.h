#pragma once
// The coin shower of a reward: coins made around a point fly one after another to the cash
// counter and are destroyed when the last has arrived.

#include <vector>

#include "platform/engine.h"

class SpawnAnimateCoins : public engine::Behaviour {
public:
  engine::TemplateRef coinsInglePrefab;
  engine::Ref<engine::Transform> toSpawnLocation;
  engine::Ref<engine::Transform> destinationLocation;
  int coinsCount = 0;

  std::vector<engine::Ref<engine::GameObject>> coinsInst; // run-time: every coin made so far

  void SpawnCoins();
};
