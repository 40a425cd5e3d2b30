#include "platform/engine/input.h"

#include <array>
#include <map>

namespace engine {

namespace {
struct Buttons {
  std::map<std::string, bool, std::less<>> fed, current, previous;
};
struct InputState {
  std::array<bool, static_cast<size_t>(KeyCode::Count)> keyFed{}, keyCurrent{}, keyPrevious{};
  Buttons buttons;
  std::map<std::string, float, std::less<>> axes;
  Vec2 mouse{0, 0};
};
InputState& st() {
  static InputState s;
  return s;
}
size_t idx(KeyCode k) { return static_cast<size_t>(k); }
bool lookup(const std::map<std::string, bool, std::less<>>& m, std::string_view name) {
  auto it = m.find(name);
  return it != m.end() && it->second;
}
} // namespace

bool Input::getKey(KeyCode k) { return st().keyCurrent[idx(k)]; }
bool Input::getKeyDown(KeyCode k) { return st().keyCurrent[idx(k)] && !st().keyPrevious[idx(k)]; }
bool Input::getKeyUp(KeyCode k) { return !st().keyCurrent[idx(k)] && st().keyPrevious[idx(k)]; }
bool Input::getButton(std::string_view n) { return lookup(st().buttons.current, n); }
bool Input::getButtonDown(std::string_view n) {
  return lookup(st().buttons.current, n) && !lookup(st().buttons.previous, n);
}
bool Input::getButtonUp(std::string_view n) {
  return !lookup(st().buttons.current, n) && lookup(st().buttons.previous, n);
}
float Input::getAxis(std::string_view n) {
  auto it = st().axes.find(n);
  return it == st().axes.end() ? 0.0f : it->second;
}
Vec2 Input::mousePosition() { return st().mouse; }
bool Input::anyKeyDown() {
  for (size_t i = 0; i < st().keyCurrent.size(); ++i)
    if (st().keyCurrent[i] && !st().keyPrevious[i]) return true;
  return false;
}

void Input::setKey(KeyCode k, bool pressed) { st().keyFed[idx(k)] = pressed; }
void Input::setButton(std::string_view n, bool pressed) { st().buttons.fed[std::string(n)] = pressed; }
void Input::setAxis(std::string_view n, float v) { st().axes[std::string(n)] = v; }
void Input::setMousePosition(Vec2 p) { st().mouse = p; }
void Input::releaseAll() {
  st().keyFed.fill(false);
  for (auto& [name, v] : st().buttons.fed) v = false;
  st().axes.clear();
}

void Input::latchPrevious() {
  st().keyPrevious = st().keyCurrent;
  st().buttons.previous = st().buttons.current;
}
void Input::latchCurrent() {
  st().keyCurrent = st().keyFed;
  st().buttons.current = st().buttons.fed;
}

} // namespace engine
