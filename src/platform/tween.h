#pragma once
// Time-based interpolation with easing (Tweener) and designer-authored tween animations
// restarted by id (AuthoredTween). Tweens run on scaled time unless told otherwise, advance
// after the frame's after-update hooks, and die quietly with their target.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace platform {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InElastic,
  OutElastic,
};

// The eased value of t (0..1); Back and Elastic overshoot.
float evaluateEase(Ease ease, float t);

enum class LoopType { Restart, Yoyo, Incremental };

struct TweenState;

// A running tween or sequence. Copies share the same tween; an empty handle does nothing.
class Tween {
public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> s) : s_(std::move(s)) {}

  Tween& setEase(Ease e);
  Tween& setDelay(float seconds);
  // count -1 loops forever; Yoyo plays back and forth.
  Tween& setLoops(int count, LoopType type = LoopType::Restart);
  // Run on unscaled time (it goes on while the game is paused).
  Tween& setUnscaled(bool on = true);
  // Animate from the given value to the one the target has now.
  Tween& from();
  // Add the end value to the start value instead of going to it.
  Tween& setRelative(bool on = true);
  Tween& onComplete(std::function<void()> fn);
  Tween& onUpdate(std::function<void()> fn);

  bool isActive() const;  // neither finished nor killed
  bool isPlaying() const; // active and not paused
  bool isComplete() const;
  float elapsed() const;  // seconds of the current loop
  float duration() const; // of one loop, without the delay
  void pause();
  void play();
  // Back to the start value, paused.
  void rewind();
  // Back to the start value and playing again.
  void restart();
  // Stops it; with complete, first jumps to the end and runs the completion callback.
  void kill(bool complete = false);
  // Jumps to the end (of the last loop) and runs the completion callback.
  void complete();

  const std::shared_ptr<TweenState>& state() const { return s_; }
  explicit operator bool() const { return static_cast<bool>(s_); }

private:
  std::shared_ptr<TweenState> s_;
};

// A timeline of tweens, intervals and callbacks.
class Sequence : public Tween {
public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<TweenState> s) : Tween(std::move(s)) {}
  Sequence& append(const Tween& t);
  Sequence& join(const Tween& t); // starts with the previously appended item
  Sequence& insert(float atSeconds, const Tween& t);
  Sequence& appendInterval(float seconds);
  Sequence& appendCallback(std::function<void()> fn);
  Sequence& insertCallback(float atSeconds, std::function<void()> fn);
};

class Tweener {
public:
  static Tween move(engine::Transform& t, const engine::Vec3& to, float duration);
  static Tween moveLocal(engine::Transform& t, const engine::Vec3& to, float duration);
  // To Euler angles in degrees, turning the shortest way.
  static Tween rotate(engine::Transform& t, const engine::Vec3& euler, float duration);
  static Tween rotateLocal(engine::Transform& t, const engine::Vec3& euler, float duration);
  static Tween rotateTo(engine::Transform& t, const engine::Quat& to, float duration);
  static Tween scale(engine::Transform& t, const engine::Vec3& to, float duration);
  // Turns to face a world point.
  static Tween lookAt(engine::Transform& t, const engine::Vec3& point, float duration);
  // Shakes the local scale (or position) around its value and settles back on it.
  static Tween shakeScale(engine::Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);
  static Tween shakePosition(engine::Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  // Any float through a getter and a setter; `target` (optional) lets killTarget find it and
  // ends the tween when the target is destroyed.
  static Tween to(std::function<float()> get, std::function<void(float)> set, float endValue, float duration,
                  const engine::Object* target = nullptr);
  static Tween to(std::function<engine::Vec3()> get, std::function<void(engine::Vec3)> set,
                  const engine::Vec3& endValue, float duration, const engine::Object* target = nullptr);
  // Types a text out character by character.
  static Tween typeText(std::function<void(const std::string&)> set, std::string fullText, float duration,
                        const engine::Object* target = nullptr);
  static Tween delayedCall(float seconds, std::function<void()> fn, const engine::Object* target = nullptr);
  static Sequence sequence(const engine::Object* target = nullptr);

  // Kills every tween on the target (a transform, component or object); returns how many.
  static int killTarget(const engine::Object* target, bool complete = false);
  static int completeTarget(const engine::Object* target);
  static int activeCount();
  static void killAll();
};

// A designer-authored tween on an object: a recipe that builds the animation, started by id.
class AuthoredTween : public engine::Behaviour {
public:
  std::string id;
  bool autoPlay = false;
  // Builds the tween for this object (called on every restart).
  std::function<Tween(AuthoredTween&)> recipe;

  void restart();
  void pause();
  void play();
  void rewind();
  void complete();
  bool isPlaying() const { return current_.isPlaying(); }
  const Tween& current() const { return current_; }

  // Restarts every tween with this id on the object and its children; returns how many.
  static int restartById(engine::GameObject& root, std::string_view id);
  static int pauseById(engine::GameObject& root, std::string_view id);
  // Plays every tween on the object (and its children).
  static int playAll(engine::GameObject& root);

protected:
  void start() override;
  void onDestroy() override;

private:
  Tween current_;
};

} // namespace platform
