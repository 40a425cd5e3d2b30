#include "core/gameplay_shortcuts.h"

#include "core/developer_mode.h"

using State = GameControllerScript::GameState;

GameplayShortcuts& GameplayShortcuts::of(GameControllerScript& c) {
  if (auto* existing = c.gameObject().getComponent<GameplayShortcuts>()) return *existing;
  auto& shortcuts = c.gameObject().addComponent<GameplayShortcuts>();
  shortcuts.controller = c;
  return shortcuts;
}

void GameplayShortcuts::update() {
  GameControllerScript* c = controller.get();
  if (!c) return;
  const State s = c->currentState;
  // Only the tables live as the frame begins take their turn: a key that closes a dialogue does
  // not also act on the screen it opens.
  std::vector<const ActionTable*> live;
  for (const auto& t : tables)
    if (t && t->isLive()) live.push_back(t.get());
  for (const ActionTable* t : live) t->runPressedShortcuts();
  if (s != State::isGamePlay || c->currentState != State::isGamePlay) return;
  // A developer shortcut: F9 clears the level at once, only when the game runs with --dev.
  if (DeveloperMode::enabled() && engine::Input::getKeyDown(engine::KeyCode::F9)) c->SkipTheLevel();
}
