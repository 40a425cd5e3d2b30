// Action tables: a shortcut runs its action while the table is live and the action's condition
// holds; an action that closes its table ends the table's turn in that frame.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/action_table.h"
#include "support/engine_test.h"

using namespace engine;

namespace {

// Runs the table's shortcuts every frame, as GameplayShortcuts does.
class TableRunner : public Behaviour {
public:
  const ActionTable* table = nullptr;

protected:
  void update() override {
    if (table && table->isLive()) table->runPressedShortcuts();
  }
};

class ActionTableTest : public testing_support::EngineTest {
protected:
  ActionTableTest() {
    GameObject::create("Runner").addComponent<TableRunner>().table = &table;
    table.live = [this] { return open; };
    auto note = [this](const char* what) { return [this, what] { ran.push_back(what); }; };
    table.add({"Resume",
               "Card/Resume",
               {ActionShortcut::input(actions::kSubmit), ActionShortcut::input(actions::kPause)},
               {},
               [this] {
                 ran.push_back("Resume");
                 open = false; // the dialogue closes
               }});
    table.add({"Restart", "Card/Restart", {ActionShortcut::keyboard(KeyCode::R)}, {}, note("Restart")});
    table.add({"Horn", "", {ActionShortcut::input(actions::kHorn)}, [this] { return hornAllowed; }, note("Horn")});
    frames(1);
  }
  void pressInput(const char* action) {
    Input::setButton(action, true);
    frames(1);
    Input::setButton(action, false);
    frames(1);
  }
  ActionTable table;
  bool open = true;
  bool hornAllowed = true;
  std::vector<std::string> ran;
};

TEST_F(ActionTableTest, EachShortcutRunsItsActionOncePerPress) {
  pressInput(actions::kHorn);
  Input::setKey(KeyCode::R, true);
  frames(3); // held: only the frame it goes down counts
  Input::setKey(KeyCode::R, false);
  frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"Horn", "Restart"}));
  pressInput(actions::kPause); // the second shortcut of Resume
  EXPECT_EQ(ran.back(), "Resume");
}

TEST_F(ActionTableTest, AClosedTableOrAFalseConditionRunsNothing) {
  hornAllowed = false;
  pressInput(actions::kHorn);
  EXPECT_TRUE(ran.empty());
  hornAllowed = true;
  open = false;
  pressInput(actions::kHorn);
  pressInput(actions::kSubmit);
  EXPECT_TRUE(ran.empty());
}

TEST_F(ActionTableTest, AnActionThatClosesItsTableEndsTheTablesTurn) {
  // Two actions pressed in one frame both run while the table stays open...
  Input::setKey(KeyCode::R, true);
  Input::setButton(actions::kHorn, true);
  frames(1);
  Input::setKey(KeyCode::R, false);
  Input::setButton(actions::kHorn, false);
  frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"Restart", "Horn"}));
  // ...but after Resume closes the dialogue, the later ones of that frame do not.
  ran.clear();
  Input::setButton(actions::kSubmit, true);
  Input::setKey(KeyCode::R, true);
  frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"Resume"}));
}

} // namespace
