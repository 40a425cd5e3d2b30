#pragma once
// The widget tree as the renderer and the event system walk it: every drawn graphic in draw
// order with its screen rectangle, clip rectangle and group state; and the queued events.

#include <deque>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace platform::detail {

struct UiItem {
  Graphic* graphic = nullptr;
  Rect rect;
  Rect clip;
  bool clipped = false;
  float alpha = 1;
  bool blocksRaycasts = true;
};

// Graphics of every enabled screen canvas, bottom first (canvases by sorting order, then the
// hierarchy depth first).
std::vector<UiItem> collectUi();

// Lays out the active layout groups whose rows or placement changed since they were last
// arranged (children before the parents that fit them).
void arrangeLayouts();

struct PointerEvent {
  enum Kind { Down, Move, Up, Scroll, Text, Backspace, Submit } kind;
  engine::Vec2 pos{0, 0};
  int pointer = 0;
  float delta = 0;
  std::string text;
};

struct GuiCommand {
  Rect rect; // bottom-left origin, screen pixels
  std::string text;
  float fontSize = 18;
  Color color;
  bool isBox = false;
};

struct UiState {
  std::deque<PointerEvent> queue;
  struct Capture {
    int pointer;
    engine::Ref<Selectable> target;
    bool overWidget;
  };
  std::vector<Capture> captures;
  engine::Ref<InputField> focused;
  std::vector<GuiCommand> gui;
  std::vector<int> pointersOverWidgets;
  // Keyboard and controller focus; hadFocus remembers that the player was navigating, so a
  // new screen gets its first widget focused when the focused one went away.
  engine::Ref<Selectable> navFocus;
  bool hadFocus = false;
  engine::Vec2 stickLatch{0, 0};
};
UiState& uiState();

// Handles the queued events (the frame's user-interface step).
void dispatchUiEvents();
// Reads the navigation keys and buttons of the frame and moves or activates the focus.
void stepFocusNavigation();

// The first Selectable from this object upwards, or null.
Selectable* selectableFor(engine::GameObject& go);

} // namespace platform::detail
