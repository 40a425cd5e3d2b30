#include "platform/engine/input.h"

#include <array>
#include <map>

namespace engine {

namespace {

// One key or button. The feeding side may change it several times between two frames (a tap
// shorter than a frame at a low frame rate); the changes wait here and each frame takes the
// next one, so every press is seen down for at least one frame and every release is seen too.
struct Latch {
  static constexpr int kMaxPending = 4; // a burst longer than this keeps its first changes
  std::array<bool, kMaxPending> pending{};
  int pendingCount = 0;
  bool current = false, previous = false;

  bool latest() const { return pendingCount > 0 ? pending[static_cast<size_t>(pendingCount - 1)] : current; }
  void feed(bool down) {
    if (down == latest()) return;
    // The changes alternate, so when the burst is full, undoing the newest one is the same
    // as adding this one.
    if (pendingCount == kMaxPending)
      --pendingCount;
    else
      pending[static_cast<size_t>(pendingCount++)] = down;
  }
  void takeNext() {
    if (pendingCount == 0) return;
    current = pending[0];
    for (int i = 1; i < pendingCount; ++i) pending[static_cast<size_t>(i - 1)] = pending[static_cast<size_t>(i)];
    --pendingCount;
  }
  void release() {
    pendingCount = 0;
    if (current) feed(false);
  }
};

struct InputState {
  std::array<Latch, static_cast<size_t>(KeyCode::Count)> keys{};
  std::map<std::string, Latch, std::less<>> buttons;
  std::map<std::string, float, std::less<>> axes;
  Vec2 mouse{0, 0};
};
InputState& st() {
  static InputState s;
  return s;
}
const Latch& key(KeyCode k) { return st().keys[static_cast<size_t>(k)]; }
const Latch* button(std::string_view name) {
  auto it = st().buttons.find(name);
  return it == st().buttons.end() ? nullptr : &it->second;
}
} // namespace

bool Input::getKey(KeyCode k) { return key(k).current; }
bool Input::getKeyDown(KeyCode k) { return key(k).current && !key(k).previous; }
bool Input::getKeyUp(KeyCode k) { return !key(k).current && key(k).previous; }
bool Input::getButton(std::string_view n) {
  const Latch* b = button(n);
  return b && b->current;
}
bool Input::getButtonDown(std::string_view n) {
  const Latch* b = button(n);
  return b && b->current && !b->previous;
}
bool Input::getButtonUp(std::string_view n) {
  const Latch* b = button(n);
  return b && !b->current && b->previous;
}
float Input::getAxis(std::string_view n) {
  auto it = st().axes.find(n);
  return it == st().axes.end() ? 0.0f : it->second;
}
Vec2 Input::mousePosition() { return st().mouse; }
bool Input::anyKeyDown() {
  for (const Latch& k : st().keys)
    if (k.current && !k.previous) return true;
  return false;
}

void Input::setKey(KeyCode k, bool pressed) { st().keys[static_cast<size_t>(k)].feed(pressed); }
void Input::setButton(std::string_view n, bool pressed) {
  auto it = st().buttons.find(n);
  if (it == st().buttons.end()) it = st().buttons.emplace(std::string(n), Latch{}).first;
  it->second.feed(pressed);
}
void Input::setAxis(std::string_view n, float v) { st().axes[std::string(n)] = v; }
void Input::setMousePosition(Vec2 p) { st().mouse = p; }
void Input::releaseAll() {
  for (Latch& k : st().keys) k.release();
  for (auto& [name, b] : st().buttons) b.release();
  st().axes.clear();
}

void Input::latchPrevious() {
  for (Latch& k : st().keys) k.previous = k.current;
  for (auto& [name, b] : st().buttons) b.previous = b.current;
}
void Input::latchCurrent() {
  for (Latch& k : st().keys) k.takeNext();
  for (auto& [name, b] : st().buttons) b.takeNext();
}

} // namespace engine
