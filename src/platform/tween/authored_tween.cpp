/*
 * Drives an object's current tween, which a recipe builds afresh on each restart. Playing resumes
 * a tween that is still active and builds a new one when there is none or it has ended. The static
 * helpers apply the same methods across a hierarchy and count the components they reach.
 */
#include "platform/tween.h"

namespace platform {

void AuthoredTween::restart() {
  // The old tween stops where it is, without its completion callback; left running, it could write
  // the same values as the new one.
  current_.kill();
  current_ = recipe ? recipe(*this) : Tween();
}

void AuthoredTween::pause() { current_.pause(); }

void AuthoredTween::play() {
  if (!current_.isActive())
    restart();
  else
    current_.play();
}

void AuthoredTween::rewind() { current_.rewind(); }

void AuthoredTween::complete() { current_.complete(); }

void AuthoredTween::start() {
  if (autoPlay) restart();
}

// A recipe may build a tween without a target, which would not end by itself when this object
// goes.
void AuthoredTween::onDestroy() { current_.kill(); }

namespace {
template <class Fn>
int forEachWithId(engine::GameObject& root, std::string_view id, Fn&& fn) {
  int n = 0;
  for (AuthoredTween* t : root.getComponentsInChildren<AuthoredTween>(true)) {
    if (t->id != id) continue;
    fn(*t);
    ++n;
  }
  return n;
}
} // namespace

int AuthoredTween::restartById(engine::GameObject& root, std::string_view id) {
  return forEachWithId(root, id, [](AuthoredTween& t) { t.restart(); });
}

int AuthoredTween::pauseById(engine::GameObject& root, std::string_view id) {
  return forEachWithId(root, id, [](AuthoredTween& t) { t.pause(); });
}

int AuthoredTween::playAll(engine::GameObject& root) {
  int n = 0;
  for (AuthoredTween* t : root.getComponentsInChildren<AuthoredTween>(true)) {
    t->play();
    ++n;
  }
  return n;
}

} // namespace platform
