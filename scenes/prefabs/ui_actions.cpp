/*
 * Ties an action table's callables to the buttons of a built layout and to the gameplay shortcuts.
 */
#include "scenes/prefabs/ui_actions.h"

#include "core/gameplay_shortcuts.h"

namespace scenes {

void bindButtons(const UiLayout& layout, const ActionTable& table) {
  for (const UiAction& a : table.actions)
    if (!a.button.empty() && a.run) layout.get<platform::Button>(a.button).onClick.addListener(a.run);
}

void bindActions(const UiLayout& layout, std::shared_ptr<const ActionTable> table, GameControllerScript& controller) {
  bindButtons(layout, *table);
  // Goes last: the move leaves `table` null.
  GameplayShortcuts::of(controller).tables.push_back(std::move(table));
}

} // namespace scenes
