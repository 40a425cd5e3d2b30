#pragma once
// Player input as the game reads it: keys, named buttons ("Submit", "Cancel", driving
// actions) and named axes. The window layer (keyboard, mouse, touch, game controllers and
// the on-screen controls) feeds it every frame; tests feed it directly. A press fed before a
// frame reads as "down" during exactly that frame. Changes fed between two frames are taken
// one a frame, so a key pressed and released within one poll still reads as down for a frame
// (getKeyDown and getKey) and as released (getKeyUp) the frame after.

#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace engine {

enum class KeyCode {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

class Input {
public:
  static bool getKey(KeyCode k);
  static bool getKeyDown(KeyCode k);
  static bool getKeyUp(KeyCode k);
  static bool getButton(std::string_view name);
  static bool getButtonDown(std::string_view name);
  static bool getButtonUp(std::string_view name);
  // -1..1 (0..1 for pedals); 0 for an axis nobody feeds.
  static float getAxis(std::string_view name);
  static Vec2 mousePosition();
  static bool anyKeyDown();

  // Feeding side (window layer, on-screen controls, tests, the autopilot).
  static void setKey(KeyCode k, bool pressed);
  static void setButton(std::string_view name, bool pressed);
  static void setAxis(std::string_view name, float value);
  static void setMousePosition(Vec2 p);
  // Releases everything (focus loss, scene change in tests).
  static void releaseAll();

  // Called by the engine at the start of every frame, before the window layer feeds input,
  // and after it: edges are measured between the two latched states.
  static void latchPrevious();
  static void latchCurrent();
};

} // namespace engine
