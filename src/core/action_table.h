#pragma once
// The actions of one dialogue or HUD group, each bound once: the layout's button that runs it
// (by path) and the keys or controller buttons that run it too. Scene code wires the buttons'
// clicks from the table; GameplayShortcuts reads the same table for the shortcuts.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

// One key or input action ("Pause", "Submit") that runs an action when it goes down.
struct ActionShortcut {
  std::string inputAction; // empty: the key
  engine::KeyCode key = engine::KeyCode::None;

  static ActionShortcut input(std::string name) { return {std::move(name), engine::KeyCode::None}; }
  static ActionShortcut keyboard(engine::KeyCode k) { return {{}, k}; }
  // Down this frame.
  bool pressed() const;
};

struct UiAction {
  std::string name;
  std::string button; // the path of the layout's button that clicks it, or empty
  std::vector<ActionShortcut> shortcuts;
  std::function<bool()> when; // the shortcuts act only while this holds (empty: always)
  std::function<void()> run;
};

class ActionTable {
public:
  std::string name;
  // The shortcuts act while this holds (the dialogue is open, play is on); empty: always.
  std::function<bool()> live;
  std::vector<UiAction> actions;

  ActionTable& add(UiAction action);
  bool isLive() const { return !live || live(); }
  // Runs, in table order, every action whose shortcut went down this frame, while the table
  // stays live (an action that closes its dialogue ends the table's turn). True when one ran.
  bool runPressedShortcuts() const;
};
