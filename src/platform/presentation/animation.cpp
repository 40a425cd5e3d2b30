// Animator states and parameters, and clip animations.

#include "platform/animation.h"

#include <algorithm>

#include "platform/window.h"

namespace platform {

// Moves an object's transform by named poses or by clips. An Animator fires at most one transition
// per step(), then eases from from_ to to_ and writes the result on top of the rest transform
// stored here, so nothing is written before awake() has run and a state exists. An Animation keeps
// the running time of one clip and hands the transform and that time to the clip's own function.
// Both stand still while their component is inactive, since step() then returns at once.
void Animator::awake() {
  Presentation::ensure();
  restPos_ = transform().localPosition();
  restRot_ = transform().localRotation();
  restScale_ = transform().localScale();
  hasRest_ = true;
}

// The first state added becomes the current one with both ends of the blend on its pose, so it
// shows without a blend. Negative seconds count as 0.
void Animator::addState(std::string name, AnimationPose pose, float seconds) {
  const bool first = states_.empty();
  states_[name] = {pose, std::max(0.0f, seconds)};
  if (first) {
    current_ = name;
    to_ = from_ = pose;
  }
}

bool Animator::hasState(std::string_view name) const { return states_.find(name) != states_.end(); }

void Animator::enter(const std::string& state) {
  auto it = states_.find(state);
  if (it == states_.end()) return;
  // Blend from wherever the pose is now.
  const float b = blendSeconds_ <= 0 ? 1.0f : std::clamp(blend_, 0.0f, 1.0f);
  from_.offset = glm::mix(from_.offset, to_.offset, b);
  from_.euler = glm::mix(from_.euler, to_.euler, b);
  from_.scale = glm::mix(from_.scale, to_.scale, b);
  // The mixes above read the outgoing to_ and blendSeconds_, so the new target may only be stored
  // after them.
  to_ = it->second.pose;
  blendSeconds_ = it->second.seconds;
  blend_ = 0;
  current_ = state;
  stateTime_ = 0;
}

void Animator::play(std::string_view state) {
  if (!hasState(state)) {
    engine::Log::error("Animator on '" + name() + "' has no state '" + std::string(state) + "'");
    return;
  }
  enter(std::string(state));
}

void Animator::setTrigger(std::string_view n) { triggers_[std::string(n)] = true; }
void Animator::resetTrigger(std::string_view n) { triggers_[std::string(n)] = false; }
bool Animator::isTriggerSet(std::string_view n) const {
  auto it = triggers_.find(n);
  return it != triggers_.end() && it->second;
}
void Animator::setBool(std::string_view n, bool v) { bools_[std::string(n)] = v; }
bool Animator::getBool(std::string_view n) const {
  auto it = bools_.find(n);
  return it != bools_.end() && it->second;
}
void Animator::setInteger(std::string_view n, int v) { ints_[std::string(n)] = v; }
int Animator::getInteger(std::string_view n) const {
  auto it = ints_.find(n);
  return it == ints_.end() ? 0 : it->second;
}
void Animator::setFloat(std::string_view n, float v) { floats_[std::string(n)] = v; }
float Animator::getFloat(std::string_view n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::step(float dt) {
  if (!isActiveAndEnabled()) return;
  dt *= speed;
  for (const Transition& t : transitions_) {
    if (!t.from.empty() && t.from != current_) continue;
    // Without this test a bool that stays true would re-enter its state every step and keep
    // setting blend_ back to 0.
    if (t.to == current_) continue;
    bool fire = false;
    // A trigger that is not set falls through to the bool test, or to the int test if no bool is
    // named; a transition without a condition never fires.
    if (!t.trigger.empty() && isTriggerSet(t.trigger)) {
      fire = true;
      triggers_[t.trigger] = false; // a trigger is used up by the transition it fires
    } else if (!t.boolName.empty()) {
      fire = getBool(t.boolName) == t.boolValue;
    } else if (!t.intName.empty()) {
      fire = getInteger(t.intName) == t.intValue;
    }
    if (fire) {
      enter(t.to);
      break;
    }
  }
  stateTime_ += dt;
  if (blend_ < 1) blend_ = blendSeconds_ <= 0 ? 1.0f : std::min(1.0f, blend_ + dt / blendSeconds_);
  if (!hasRest_ || states_.empty()) return;
  // Smoothstep: a blend_ of 0.25 gives 0.0625 * 2.5 = 0.156, so the motion starts and ends slowly.
  // Adding to the rest values each time keeps offsets from piling up.
  const float e = blend_ * blend_ * (3 - 2 * blend_);
  const engine::Vec3 off = glm::mix(from_.offset, to_.offset, e);
  const engine::Vec3 eul = glm::mix(from_.euler, to_.euler, e);
  const engine::Vec3 sc = glm::mix(from_.scale, to_.scale, e);
  transform().setLocalPosition(restPos_ + off);
  transform().setLocalRotation(restRot_ * engine::quatFromEuler(eul));
  transform().setLocalScale(restScale_ * sc);
}

void Animation::addClip(std::string name, Clip clip) {
  if (clips_.empty()) first_ = name;
  clips_[std::move(name)] = std::move(clip);
}

bool Animation::play(std::string_view name) {
  Presentation::ensure();
  const std::string key = name.empty() ? first_ : std::string(name);
  if (clips_.find(key) == clips_.end()) {
    engine::Log::error("Animation on '" + this->name() + "' has no clip '" + key + "'");
    return false;
  }
  current_ = key;
  time_ = 0;
  playing_ = true;
  return true;
}

void Animation::stop() { playing_ = false; }

// A clip already started by play() is left running, not restarted.
void Animation::start() {
  if (playAutomatically && !playing_) play();
}

void Animation::step(float dt) {
  if (!playing_ || !isActiveAndEnabled()) return;
  auto it = clips_.find(current_);
  if (it == clips_.end()) {
    playing_ = false;
    return;
  }
  const Clip& c = it->second;
  time_ += dt;
  float t = time_;
  // With a length of 2, a time of 5 plays at 1 when looping; otherwise t is held at 2 and that
  // last pose is applied once as the clip stops.
  if (c.loop && c.length > 0)
    t = std::fmod(time_, c.length);
  else if (time_ >= c.length)
    t = c.length, playing_ = false;
  if (c.apply) c.apply(transform(), t);
}

} // namespace platform
