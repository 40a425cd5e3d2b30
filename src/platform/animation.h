#pragma once
// Animators with named states and parameters the game reads and sets, and simple clip
// animations. State changes happen by play(name), by a trigger or a parameter condition;
// the visual side is a small pose per state (offset, rotation, scale) eased onto the object.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace platform {

// A pose an animator state moves its object to (relative to the pose at creation).
struct AnimationPose {
  engine::Vec3 offset{0, 0, 0};
  engine::Vec3 euler{0, 0, 0};
  engine::Vec3 scale{1, 1, 1};
};

class Animator : public engine::Behaviour {
public:
  struct Transition {
    std::string from; // empty: from any state
    std::string to;
    std::string trigger;  // fires when this trigger is set ...
    std::string boolName; // ... or when this bool equals boolValue
    bool boolValue = true;
    std::string intName; // ... or when this int equals intValue
    int intValue = 0;
  };

  void addState(std::string name, AnimationPose pose = {}, float seconds = 0.25f);
  void addTransition(Transition t) { transitions_.push_back(std::move(t)); }
  bool hasState(std::string_view name) const;
  // Unknown states are logged and ignored.
  void play(std::string_view state);
  const std::string& currentState() const { return current_; }
  bool isInState(std::string_view state) const { return current_ == state; }
  float stateTime() const { return stateTime_; }

  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const;
  void setBool(std::string_view name, bool v);
  bool getBool(std::string_view name) const;
  void setInteger(std::string_view name, int v);
  int getInteger(std::string_view name) const;
  void setFloat(std::string_view name, float v);
  float getFloat(std::string_view name) const;
  float speed = 1.0f;

  // Evaluates transitions and moves the pose (called by the presentation module).
  void step(float dt);

protected:
  void awake() override;

private:
  struct State {
    AnimationPose pose;
    float seconds;
  };
  void enter(const std::string& state);
  std::map<std::string, State, std::less<>> states_;
  std::vector<Transition> transitions_;
  std::map<std::string, bool, std::less<>> bools_, triggers_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
  std::string current_;
  float stateTime_ = 0;
  bool hasRest_ = false;
  engine::Vec3 restPos_{0, 0, 0}, restScale_{1, 1, 1};
  engine::Quat restRot_{1, 0, 0, 0};
  AnimationPose from_, to_;
  float blend_ = 1, blendSeconds_ = 0.25f;
};

// A named clip that drives its object over time through a function of the clip time.
class Animation : public engine::Behaviour {
public:
  struct Clip {
    float length = 1.0f;
    bool loop = false;
    std::function<void(engine::Transform&, float /*t in seconds*/)> apply;
  };
  void addClip(std::string name, Clip clip);
  // Plays the named clip (or the first one) from its start; unknown names are logged.
  bool play(std::string_view name = {});
  void stop();
  bool isPlaying() const { return playing_; }
  bool isPlaying(std::string_view name) const { return playing_ && current_ == name; }
  bool playAutomatically = false;

  void step(float dt);

protected:
  void start() override;

private:
  std::map<std::string, Clip, std::less<>> clips_;
  std::string first_, current_;
  bool playing_ = false;
  float time_ = 0;
};

} // namespace platform
