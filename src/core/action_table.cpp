/*
 * Appends actions in call order and, when polled, runs those that are allowed by `when` and have a
 * pressed shortcut.
 */
#include "core/action_table.h"

bool ActionShortcut::pressed() const {
  if (!inputAction.empty()) return engine::Input::getButtonDown(inputAction);
  return key != engine::KeyCode::None && engine::Input::getKeyDown(key);
}

ActionTable& ActionTable::add(UiAction action) {
  actions.push_back(std::move(action));
  return *this;
}

bool ActionTable::runPressedShortcuts() const {
  bool ran = false;
  for (const UiAction& a : actions) {
    if (!isLive()) break;
    if (!a.run || (a.when && !a.when())) continue;
    for (const ActionShortcut& s : a.shortcuts)
      if (s.pressed()) {
        a.run();
        ran = true;
        // Two shortcuts of one action going down together still run it once.
        break;
      }
  }
  return ran;
}
