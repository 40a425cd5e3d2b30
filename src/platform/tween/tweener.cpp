/*
 * Builds the concrete tweens and runs them once a frame. Each factory makes a TweenState that is
 * listed with the manager at once, and fills in closures that read the start value and write the
 * eased one. The start is read only when the tween begins, so setters chained onto the returned
 * handle still count. The manager's late step advances listed tweens, ends those whose target is
 * gone and then clears out finished and adopted ones.
 */
#include <algorithm>
#include <cmath>

#include "platform/tween/tween_state.h"

namespace platform {

using engine::Quat;
using engine::Vec3;

namespace {

class TweenManager final : public engine::EngineModule {
public:
  int order() const override { return -10; } // before the user interface reads values
  void lateStep() override {
    const float scaled = engine::Time::deltaTime();
    const float unscaled = engine::Time::unscaledDeltaTime();
    // Tweens started by a callback join the list and wait for the next frame.
    const size_t n = tweens.size();
    for (size_t i = 0; i < n; ++i) {
      // A copy of the pointer, not a reference: a callback may add tweens and move the list's
      // storage while this one is running.
      auto s = tweens[i];
      if (s->finished || s->inSequence) continue;
      // Checked before advancing, because the closures hold plain pointers to the target. No
      // completion callback runs.
      if (s->targetGone()) {
        s->finished = true;
        continue;
      }
      if (!s->paused) advanceTween(*s, s->unscaled ? unscaled : scaled);
    }
    // Removal waits until the loop is over, so the indices above stay valid.
    tweens.erase(std::remove_if(tweens.begin(), tweens.end(),
                                [](const auto& s) {
                                  // Tweens adopted by a sequence are driven by it.
                                  if (s->inSequence) return true;
                                  if (!s->finished) return false;
                                  // Cleared so that a later restart() can list the tween again.
                                  // Adopted tweens keep the flag, and registerTween() turns them
                                  // away.
                                  s->registered = false;
                                  return true;
                                }),
                 tweens.end());
  }
  std::vector<std::shared_ptr<TweenState>> tweens;
};

TweenManager& manager() { return engine::Engine::current().ensureModule<TweenManager>(); }

// Listing it here means a tween runs without a call to play(). A negative duration becomes 0, and
// the life token is what later tells that the target is gone.
std::shared_ptr<TweenState> newState(float duration, const engine::Object* target) {
  auto s = std::make_shared<TweenState>();
  s->duration = std::max(0.0f, duration);
  s->targetPtr = target;
  if (target) s->target = target->lifeToken();
  registerTween(s);
  return s;
}

// A tween of any value type between a start read at its beginning and an end value.
template <class T, class Lerp>
Tween valueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration,
                 const engine::Object* target, Lerp lerp) {
  auto s = newState(duration, target);
  struct Values {
    T start{}, end{};
    bool captured = false;
  };
  // The three closures share these values, so what from() swaps in is what apply later reads.
  auto v = std::make_shared<Values>();
  v->end = end;
  // A plain pointer, because the closures live inside this state: a shared one would make the
  // state own itself and never be freed.
  TweenState* raw = s.get();
  s->begin = [v, get, raw] {
    if (v->captured) return;
    v->start = get();
    // With a start of 3 and a relative end of 4, the tween runs from 3 to 7.
    if (raw->relative) v->end = v->start + v->end;
    v->captured = true;
  };
  s->swapForFrom = [v, get, set] {
    const T from = v->end;
    // The current value has to be read before set(from) overwrites it. For an end of 5 and a
    // current value of 2, the tween then runs from 5 to 2.
    v->end = get();
    v->start = from;
    v->captured = true;
    set(from);
  };
  s->apply = [v, set, lerp, raw](float e, int loop) {
    T base = v->start, top = v->end;
    // Each loop carries on where the last one ended. For 0 to 10, loop 2 runs from 20 to 30, so an
    // eased 0.5 gives 25. Repeated addition asks only for + and - of the type.
    if (raw->loopType == LoopType::Incremental && loop > 0) {
      const T step = top - base;
      for (int i = 0; i < loop; ++i) {
        base = base + step;
        top = top + step;
      }
    }
    set(lerp(base, top, e));
  };
  return Tween(s);
}

Vec3 lerp3(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// The end rotation is fixed when the tween is made, the start when it begins. The loop index is
// not used, so incremental loops repeat the same turn, and the relative setting is not read here.
Tween rotationTween(engine::Transform& t, const Quat& to, bool local, float duration) {
  auto s = newState(duration, &t);
  struct Values {
    Quat start{1, 0, 0, 0}, end{1, 0, 0, 0};
  };
  auto v = std::make_shared<Values>();
  v->end = to;
  engine::Transform* tr = &t;
  s->begin = [v, tr, local] { v->start = local ? tr->localRotation() : tr->rotation(); };
  s->swapForFrom = [v, tr, local] {
    const Quat from = v->end;
    v->end = local ? tr->localRotation() : tr->rotation();
    v->start = from;
    local ? tr->setLocalRotation(from) : tr->setRotation(from);
  };
  s->apply = [v, tr, local](float e, int) {
    // glm's slerp takes the shorter arc.
    const Quat q = glm::slerp(v->start, v->end, e);
    local ? tr->setLocalRotation(q) : tr->setRotation(q);
  };
  return Tween(s);
}

// Shakes by moving through a list of offsets from the value found at the start. A vibrato of 10
// makes 10 offsets and a closing zero, so 10 stretches to interpolate. No swapForFrom is given, so
// from() leaves a shake as it is.
Tween shakeTween(engine::Transform& t, bool scaleNotPosition, float duration, float strength, int vibrato,
                 float randomness, bool fadeOut) {
  auto s = newState(duration, &t);
  struct Values {
    Vec3 origin{0, 0, 0};
    std::vector<Vec3> points;
  };
  auto v = std::make_shared<Values>();
  engine::Transform* tr = &t;
  const int steps = std::max(1, vibrato);
  s->begin = [v, tr, scaleNotPosition, steps, strength, randomness, fadeOut] {
    v->origin = scaleNotPosition ? tr->localScale() : tr->localPosition();
    v->points.clear();
    Vec3 previous(0, 1, 0);
    for (int i = 0; i < steps; ++i) {
      // With 10 steps and fadeOut the strength falls from 1 through 0.9 down to 0.1.
      const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(steps) : 1.0f;
      // A fresh direction each step, turned to oppose the last one so the shake vibrates;
      // a small randomness keeps it close to a straight back-and-forth.
      Vec3 dir = engine::normalizedOrZero(engine::Random::insideUnitSphere() + Vec3(0, 1e-4f, 0));
      // A randomness of 0 gives a pure reversal of the last direction, 180 a wholly random one and
      // the default 90 an even mix.
      const float mix = std::clamp(randomness / 180.0f, 0.0f, 1.0f);
      dir = engine::normalizedOrZero(-previous * (1.0f - mix) + dir * mix);
      // A direction that still leans the same way as the last is flipped, so neighbouring offsets
      // never point to the same side.
      if (glm::dot(dir, previous) > 0) dir = -dir;
      previous = dir;
      v->points.push_back(dir * strength * fade);
    }
    v->points.push_back(Vec3(0, 0, 0));
  };
  s->apply = [v, tr, scaleNotPosition](float e, int) {
    if (v->points.empty()) return;
    const float f = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(v->points.size() - 1);
    // At e = 1 f equals the last index; the limit keeps i + 1 inside the list. With 11 points, e =
    // 0.25 gives f = 2.5, halfway between points 2 and 3.
    const size_t i = std::min(static_cast<size_t>(f), v->points.size() - 2);
    const Vec3 off = lerp3(v->points[i], v->points[i + 1], f - static_cast<float>(i));
    // The end writes the origin itself, so rounding leaves no trace on the scale or position.
    const Vec3 value = e >= 1.0f ? v->origin : v->origin + off;
    scaleNotPosition ? tr->setLocalScale(value) : tr->setLocalPosition(value);
  };
  // Replaces the default OutQuad, which would crowd the swings into the first part of the time.
  s->ease = Ease::Linear;
  return Tween(s);
}

} // namespace

void registerTween(const std::shared_ptr<TweenState>& s) {
  // One entry for each tween: listed twice, it would be advanced twice a frame.
  if (s->registered || s->inSequence) return;
  s->registered = true;
  manager().tweens.push_back(s);
}

Tween Tweener::move(engine::Transform& t, const Vec3& to, float duration) {
  // The closures keep a plain pointer; passing &t as the target as well lets the manager end the
  // tween once the transform is gone.
  engine::Transform* tr = &t;
  return valueTween<Vec3>([tr] { return tr->position(); }, [tr](Vec3 p) { tr->setPosition(p); }, to, duration, &t,
                          lerp3);
}

Tween Tweener::moveLocal(engine::Transform& t, const Vec3& to, float duration) {
  engine::Transform* tr = &t;
  return valueTween<Vec3>([tr] { return tr->localPosition(); }, [tr](Vec3 p) { tr->setLocalPosition(p); }, to, duration,
                          &t, lerp3);
}

Tween Tweener::rotate(engine::Transform& t, const Vec3& euler, float duration) {
  return rotationTween(t, engine::quatFromEuler(euler), false, duration);
}

Tween Tweener::rotateLocal(engine::Transform& t, const Vec3& euler, float duration) {
  return rotationTween(t, engine::quatFromEuler(euler), true, duration);
}

Tween Tweener::rotateTo(engine::Transform& t, const Quat& to, float duration) {
  return rotationTween(t, to, false, duration);
}

Tween Tweener::scale(engine::Transform& t, const Vec3& to, float duration) {
  engine::Transform* tr = &t;
  return valueTween<Vec3>([tr] { return tr->localScale(); }, [tr](Vec3 p) { tr->setLocalScale(p); }, to, duration, &t,
                          lerp3);
}

Tween Tweener::lookAt(engine::Transform& t, const Vec3& point, float duration) {
  // The direction is taken now, so moves by the transform or the point during a delay are not
  // followed.
  const Vec3 dir = point - t.position();
  return rotationTween(t, engine::lookRotation(dir), false, duration);
}

Tween Tweener::shakeScale(engine::Transform& t, float duration, float strength, int vibrato, float randomness,
                          bool fadeOut) {
  return shakeTween(t, true, duration, strength, vibrato, randomness, fadeOut);
}

Tween Tweener::shakePosition(engine::Transform& t, float duration, float strength, int vibrato, float randomness,
                             bool fadeOut) {
  return shakeTween(t, false, duration, strength, vibrato, randomness, fadeOut);
}

Tween Tweener::to(std::function<float()> get, std::function<void(float)> set, float endValue, float duration,
                  const engine::Object* target) {
  return valueTween<float>(std::move(get), std::move(set), endValue, duration, target,
                           [](float a, float b, float t) { return a + (b - a) * t; });
}

Tween Tweener::to(std::function<Vec3()> get, std::function<void(Vec3)> set, const Vec3& endValue, float duration,
                  const engine::Object* target) {
  return valueTween<Vec3>(std::move(get), std::move(set), endValue, duration, target, lerp3);
}

Tween Tweener::typeText(std::function<void(const std::string&)> set, std::string fullText, float duration,
                        const engine::Object* target) {
  auto s = newState(duration, target);
  // Cut only between characters, never inside a multi-byte one.
  std::vector<size_t> cuts{0};
  // Records the byte offset after each character by skipping UTF-8 continuation bytes. A one-byte
  // character followed by a two-byte one gives cuts 0, 1 and 3. An empty text leaves the single
  // cut 0, and an empty string is then set.
  for (size_t i = 1; i <= fullText.size(); ++i)
    if (i == fullText.size() || (static_cast<unsigned char>(fullText[i]) & 0xC0) != 0x80) cuts.push_back(i);
  s->begin = [] {};
  s->apply = [set, fullText, cuts](float e, int) {
    const size_t chars = cuts.size() - 1;
    // Rounds to the nearest character: with 10 characters, e = 0.26 shows 3.
    const size_t n =
        std::min(chars, static_cast<size_t>(std::lround(std::clamp(e, 0.0f, 1.0f) * static_cast<float>(chars))));
    set(fullText.substr(0, cuts[n]));
  };
  s->ease = Ease::Linear;
  return Tween(s);
}

Tween Tweener::delayedCall(float seconds, std::function<void()> fn, const engine::Object* target) {
  // A tween of zero length finishes on the step that uses up its delay, and finishing runs fn.
  // Completing it early runs fn at once, while a plain kill drops the call.
  auto s = newState(0.0f, target);
  s->delay = s->delayLeft = std::max(0.0f, seconds);
  s->begin = [] {};
  s->apply = [](float, int) {};
  s->onComplete = std::move(fn);
  return Tween(s);
}

Sequence Tweener::sequence(const engine::Object* target) {
  // The length starts at 0 and is worked out from the items when the sequence advances.
  auto s = newState(0.0f, target);
  s->isSequence = true;
  s->ease = Ease::Linear;
  s->begin = [] {};
  s->apply = [](float, int) {};
  return Sequence(s);
}

int Tweener::killTarget(const engine::Object* target, bool complete) {
  int n = 0;
  // Works on a copy, since a completion callback may start tweens and change the list. Only tweens
  // made with this exact pointer match, and a null target matches none.
  for (auto& s : std::vector<std::shared_ptr<TweenState>>(manager().tweens)) {
    if (s->finished || s->targetPtr != target || !target) continue;
    Tween(s).kill(complete);
    ++n;
  }
  return n;
}

int Tweener::completeTarget(const engine::Object* target) { return killTarget(target, true); }

int Tweener::activeCount() {
  int n = 0;
  // Finished tweens stay listed until the next late step, so they are left out here; paused ones
  // count as active.
  for (const auto& s : manager().tweens) n += s->finished ? 0 : 1;
  return n;
}

void Tweener::killAll() {
  // Only marks them, without completion callbacks. The list keeps its size, so a tween's callback
  // can call this in the middle of a late step.
  for (auto& s : manager().tweens) s->finished = true;
}

} // namespace platform
