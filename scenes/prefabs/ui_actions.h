#pragma once
// Binds an action table to a built layout: each action that names a button runs on its click,
// and the table joins the gameplay shortcuts, so a button and its key are bound in one place.

#include <functional>
#include <memory>
#include <type_traits>

#include "core/action_table.h"
#include "core/game_controller_script.h"
#include "scenes/prefabs/ui_layout.h"

namespace scenes {

// A call of one operation of a scene component, skipped once the component is gone: the
// callable of an action (`call(controller, &GameControllerScript::pauseElements, 2)`).
template <class T, class... Args>
std::function<void()> call(engine::Ref<T> target, void (T::*op)(Args...), std::type_identity_t<Args>... args) {
  return [target, op, args...] {
    if (T* t = target.get()) (t->*op)(args...);
  };
}

// Wires the buttons of the table's actions (a missing button fails with the file and path).
void bindButtons(const UiLayout& layout, const ActionTable& table);
// Wires the buttons and hands the table to the controller's GameplayShortcuts.
void bindActions(const UiLayout& layout, std::shared_ptr<const ActionTable> table, GameControllerScript& controller);

} // namespace scenes
