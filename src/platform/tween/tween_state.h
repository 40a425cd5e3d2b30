#pragma once
// The inside of a tween: timing, loops, and the closures that read and write its value.

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween.h"

namespace platform {

struct TweenState {
  float duration = 0.0f;
  float delay = 0.0f;
  float delayLeft = 0.0f;
  float time = 0.0f; // within the current loop
  int loops = 1;     // -1 forever
  int loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool relative = false;
  bool started = false;
  bool paused = false;
  bool finished = false; // completed or killed
  bool completed = false;
  bool registered = false; // in the manager's list
  bool inSequence = false;

  const engine::Object* targetPtr = nullptr;
  std::shared_ptr<engine::LifeToken> target; // empty when the tween has no target

  // Captures the start value (first update after the delay).
  std::function<void()> begin;
  // Writes the value for an eased fraction of the loop (loop index for incremental loops).
  std::function<void(float eased, int loop)> apply;
  // For from(): writes the given value now and makes the current value the end.
  std::function<void()> swapForFrom;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  // Sequences.
  struct Item {
    float at = 0.0f;
    std::shared_ptr<TweenState> tween;
    std::function<void()> callback;
    bool fired = false;
  };
  bool isSequence = false;
  std::vector<Item> items;
  float lastAppendAt = 0.0f;

  bool targetGone() const { return target && !target->target; }
  float totalDuration() const; // all loops (a large number when infinite)
};

// Advances a tween by dt seconds (of its own time base).
void advanceTween(TweenState& s, float dt);
// Puts a tween (not in a sequence) at a time from its start, delay excluded.
void gotoTween(TweenState& s, float t);
void registerTween(const std::shared_ptr<TweenState>& s);

} // namespace platform
