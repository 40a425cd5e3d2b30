/*
 * Ties the buttons and shortcuts of the gameplay dialogues to the controller. For each dialogue,
 * buildGameplayDialogues stores its object in the controller, fills an action table and passes it
 * to bindActions. Each of these tables is live only in its dialogue's own game state, which is how
 * the three can share the same shortcuts. The overlays come from a second layout, and their one
 * button is bound without a state test.
 */
#include "scenes/prefabs/dialogues.h"

#include <memory>

#include "core/action_table.h"
#include "scenes/prefabs/ui_actions.h"
#include "scenes/prefabs/ui_layout.h"

namespace scenes {

namespace {

using engine::Ref;
using G = GameControllerScript;
using State = G::GameState;
namespace a = engine::actions;
using engine::KeyCode;

// What each menu operation's argument asks for.
constexpr int kMenu = 0, kRestart = 1, kNext = 2; // levelClearMenu, gameOverMenu
// Shares the value 2 with kNext, so each constant belongs with its own method: 2 passed to
// pauseElements resumes, passed to levelClearMenu it goes on to the next level.
constexpr int kResume = 2;                        // pauseElements: 2 resume, 1 restart, 0 menu

std::shared_ptr<ActionTable> tableWhile(const char* name, Ref<G> c, State s) {
  auto t = std::make_shared<ActionTable>();
  t->name = name;
  // Reads the state afresh at each call, so nobody has to switch a table on or off. An empty
  // controller Ref makes it false.
  t->live = [c, s] { return c && c->currentState == s; };
  return t;
}

// Submit takes a dialogue's main button; R (or the left shoulder) restarts and M (or the right
// shoulder) goes to the menu from any dialogue.
const ActionShortcut kSubmit = ActionShortcut::input(a::kSubmit);
const std::vector<ActionShortcut> kRestartKeys{ActionShortcut::keyboard(KeyCode::R),
                                               ActionShortcut::input(a::kGearDown)};
const std::vector<ActionShortcut> kMenuKeys{ActionShortcut::keyboard(KeyCode::M), ActionShortcut::input(a::kGearUp)};

// Takes the list by value, so the shared constant stays unchanged. with(kRestartKeys, kSubmit)
// gives submit, R, gear down, in that order.
std::vector<ActionShortcut> with(std::vector<ActionShortcut> keys, ActionShortcut more) {
  keys.insert(keys.begin(), std::move(more));
  return keys;
}

} // namespace

void buildGameplayDialogues(GameControllerScript& gc) {
  const UiLayout ui = UiLayout::build("ui/gameplay_dialogues.json");
  Ref<G> c(gc);

  gc.pauseDialogue = ui.object("PauseDialogue");
  auto pause = tableWhile("PauseDialogue", c, State::isPause);
  pause->add({"Resume",
              "PauseDialogue/Card/Resume",
              {kSubmit, ActionShortcut::input(a::kPause), ActionShortcut::input(a::kBack)},
              {},
              call(c, &G::pauseElements, kResume)});
  pause->add({"Restart", "PauseDialogue/Card/Restart", kRestartKeys, {}, call(c, &G::pauseElements, kRestart)});
  pause->add({"Menu", "PauseDialogue/Card/Menu", kMenuKeys, {}, call(c, &G::pauseElements, kMenu)});
  bindActions(ui, pause, gc);

  gc.levelClearDialogue = ui.object("LevelClearDialogue");
  gc.levelClearScore = ui.get<platform::Text>("LevelClearDialogue/Card/Score");
  // This field and the next refer to the same button, so hiding it through one hides it for the
  // other as well.
  gc.doubleRewardButton = ui.object("LevelClearDialogue/Card/DoubleReward");
  gc.watchvideo = ui.object("LevelClearDialogue/Card/DoubleReward");
  auto clear = tableWhile("LevelClearDialogue", c, State::isLevelClear);
  clear->add({"Next", "LevelClearDialogue/Card/Next", {kSubmit}, {}, call(c, &G::levelClearMenu, kNext)});
  clear->add({"Restart", "LevelClearDialogue/Card/Restart", kRestartKeys, {}, call(c, &G::levelClearMenu, kRestart)});
  clear->add({"Menu", "LevelClearDialogue/Card/Menu", kMenuKeys, {}, call(c, &G::levelClearMenu, kMenu)});
  // The empty list means no shortcut: submit is already taken by Next.
  clear->add({"DoubleReward", "LevelClearDialogue/Card/DoubleReward", {}, {}, call(c, &G::DoubleReward)});
  bindActions(ui, clear, gc);

  gc.gameOverDialogue = ui.object("GameOverDialogue");
  auto fail = tableWhile("GameOverDialogue", c, State::isGameOver);
  // There is no Next or Resume here, so submit goes to Restart, in front of its usual keys.
  fail->add({"Restart",
             "GameOverDialogue/Card/Restart",
             with(kRestartKeys, kSubmit),
             {},
             call(c, &G::gameOverMenu, kRestart)});
  fail->add({"Menu", "GameOverDialogue/Card/Menu", kMenuKeys, {}, call(c, &G::gameOverMenu, kMenu)});
  bindActions(ui, fail, gc);
}

void buildGameplayOverlays(GameControllerScript& gc) {
  const UiLayout ui = UiLayout::build("ui/gameplay_overlays.json");
  gc.loadingScreen = ui.object("LoadingScreen");
  gc.NoInternetCanvas = ui.object("NoInternetCanvas");
  Ref<engine::GameObject> notice(ui.object("NoInternetCanvas"));
  // Unlike the shared tables above, this one is a local that ends with the function, so nothing
  // may keep a pointer to it after bindButtons returns.
  ActionTable table;
  table.name = "NoInternet";
  table.add({"Close", "NoInternetCanvas/Card/Close", {}, {}, [notice] {
               if (notice) notice->setActive(false);
             }});
  bindButtons(ui, table);
}

} // namespace scenes
