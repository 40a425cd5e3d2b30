#include "core/mts.h"

#include "platform/engine.h"

namespace {
// The lighter gameplay scene is for devices under this much system memory.
constexpr int kFullGameplaySceneMemoryMB = 2900;
} // namespace

int MTS::gameplaySceneForDevice() {
  return engine::Device::systemMemoryMB() >= kFullGameplaySceneMemoryMB ? GAMESCENE_INDEX : OPTIMIZEDGAMESCENE_INDEX;
}
