/*
 * Builds the level screen from its JSON layout and the mode table: one button per enabled mode,
 * and for each a list of level buttons. The loop over the modes fills a ModeOpt for the shared
 * ModeSelection and copies the same parts and rules into the button's own ModeButton. Meanwhile
 * buildLevelList appends its buttons to the one level list in ModeSelection. That list is complete
 * only after the loop, so the mode buttons receive it in a second pass. The screen is returned
 * hidden, with the menu and the mode bar holding references to each other.
 */
#include "scenes/prefabs/level_screen.h"

#include <memory>
#include <string>
#include <vector>

#include "content/mode_table.h"
#include "core/game_enums.h"
#include "core/game_event.h"
#include "core/value_asset.h"
#include "frontend/focus_on_selected_level.h"
#include "frontend/level_button.h"
#include "frontend/level_button_pulse.h"
#include "frontend/list_scrollbar_link.h"
#include "frontend/main_menu_script.h"
#include "frontend/mode_button.h"
#include "frontend/mode_selection.h"
#include "frontend/raise_on_enable.h"
#include "platform/animation.h"
#include "platform/ui.h"
#include "scenes/prefabs/mode_table_names.h"
#include "scenes/prefabs/ui_layout.h"

namespace scenes {

namespace {

using engine::GameObject;

// One mode's scrolling list of level buttons; its buttons are appended to `all`.
GameObject& buildLevelList(const UiLayout& ui, const content::ModeEntry& mode, engine::Transform& lists,
                           MainMenuScript& menu, std::vector<engine::Ref<LevelButton>>& all) {
  GameObject& list = engine::instantiate(*ui.templateOf("LevelList"), &lists);
  list.setName(mode.mode + "Levels");
  // Lists start hidden; the mode bar and the mode's button each get this object as
  // modeLevelsObjects.
  list.setActive(false);
  engine::Transform& content = ui.partObject(list, "Content").transform();
  // The mode's name in the table has to spell an enumerator of ModeType, because the parsed value
  // is used directly. The same holds for a level's environment, which may also be empty and then
  // leaves the button's default track type.
  const ModeType type = *ParseEnum<ModeType>(mode.mode);
  const engine::TemplateRef row = ui.templateOf("LevelButton");
  for (std::size_t i = 0; i < mode.levels.size(); ++i) {
    const content::ModeLevelEntry& e = mode.levels[i];
    GameObject& r = engine::instantiate(*row, &content);
    // Numbers in the table count from 0 while object names count from 1: number 0 becomes
    // "Level1".
    r.setName("Level" + std::to_string(e.number + 1));
    auto& b = r.addComponent<LevelButton>();
    b.menuScript = menu;
    b.theButton = ui.part<platform::Button>(r, "");
    b.lockImage = ui.part<platform::Image>(r, "Lock");
    b.tickImage = ui.part<platform::Image>(r, "Tick");
    b.LevelNumber = ui.part<platform::Text>(r, "Number");
    b.LevelText = ui.part<platform::Text>(r, "Caption");
    b.LevelTextToDisplay = e.text;
    // The table's level number and the row's place in this list are separate values. If a mode's
    // first entry had number 20, it would get 20 here but 0 as myScrollVal, so one must not stand
    // in for the other.
    b.buildIndexOfLevel = e.number;
    b.myScrollVal = static_cast<int>(i);
    b.modeType = type;
    if (!e.environment.empty()) b.ModeTracksType = *ParseEnum<InfinteModeTracksType>(e.environment);
    b.alwaysUnlocked = e.alwaysUnlocked;
    // The badge beats on the level last chosen in this mode (the button's first child).
    GameObject& badge = ui.partObject(r, "Badge");
    auto& beat = badge.addComponent<platform::Animator>();
    LevelButtonPulse::addBeatStates(beat);
    auto& pulse = badge.addComponent<LevelButtonPulse>();
    pulse.animator = beat;
    pulse.badge = ui.part<platform::Image>(r, "Badge");
    // The click listener captures this reference by value and tests it before use, rather than
    // holding on to the loop's local `b`.
    engine::Ref<LevelButton> ref = b;
    b.theButton->onClick.addListener([ref] {
      if (ref) ref->LevelClicked();
    });
    // The vector is shared by the modes, so the buttons end up in mode order and, within a mode,
    // in table order.
    all.push_back(ref);
  }

  auto& bar = ui.part<platform::Scrollbar>(list, "Scrollbar");
  auto& link = list.addComponent<ListScrollbarLink>();
  link.list = ui.part<platform::ScrollRect>(list, "");
  link.bar = bar;
  // Comes after both `list` and `bar` are set, as it has these two to join.
  link.link();
  auto& focus = list.addComponent<FocusOnSelectedLevel>();
  focus.myScrollBar = bar;
  // The row count of this mode alone, matching myScrollVal, which runs from 0 to this number minus
  // 1.
  focus.myTotalLevels = static_cast<int>(mode.levels.size());
  focus.myModeType = type;
  return list;
}

} // namespace

engine::GameObject& buildLevelScreen(engine::Transform& parent, MainMenuScript& menu) {
  const content::ModeTable table = loadGameModeTable();
  const UiLayout ui = UiLayout::build("ui/level_screen.json", parent);
  GameObject& root = ui.object("LevelScreen");
  // Hidden before the screen's behaviours are added, so they first wake when the menu shows it.
  root.setActive(false);

  auto& selection = root.addComponent<ModeSelection>();
  selection.menuScript = menu;
  selection.CampaignModePanel = ui.object("LevelScreen/CampaignModePanel");
  // Showing the screen refreshes the mode locks from the stored progress.
  auto shown = std::make_shared<GameEvent>("levelScreenShown");
  selection.listener.Event_ = shown;
  root.addComponent<RaiseOnEnable>().channel = shown;

  engine::Transform& modes = ui.object("LevelScreen/Modes").transform();
  engine::Transform& lists = ui.object("LevelScreen/CampaignModePanel/Lists").transform();
  const engine::TemplateRef modeTemplate = ui.templateOf("ModeButton");
  // Counts the enabled modes only, so it is also the index of the mode's entry in ModesButtons. A
  // mode skipped inside the loop must not advance it, or later buttons would select the wrong
  // entry.
  int position = 0;
  float buttonWidth = 0;
  std::vector<engine::Ref<ModeButton>> ownButtons;
  for (const content::ModeEntry* mode : table.enabledModes()) {
    GameObject& button = engine::instantiate(*modeTemplate, &modes);
    button.setName(mode->mode);
    // Overwritten by each button; the last value serves for the whole row because they are
    // instances of one template.
    buttonWidth = platform::RectTransform::of(button).sizeDelta.x;
    ui.part<platform::Text>(button, "Title").setText(mode->title);
    auto& lockText = ui.part<platform::Text>(button, "Lock/LockText");
    lockText.setText(mode->lockText);

    ModeSelection::ModeOpt opt;
    opt.ModeButton = ui.part<platform::Button>(button, "");
    opt.modeLockObject = ui.partObject(button, "Lock");
    opt.ShineEffect = ui.partObject(button, "Shine");
    opt.lockText = lockText;
    // Besides returning the list object, this call adds the mode's level buttons to
    // selection.levelButtons.
    opt.modeLevelsObjects = buildLevelList(ui, *mode, lists, menu, selection.levelButtons);
    opt.firstLevelOfMode = mode->firstLevel;
    opt.levelUnlockValue = mode->unlockLevel;
    opt.unlockAllAtOnce = mode->unlockAll;
    opt.modeType = *ParseEnum<ModeType>(mode->mode);
    // Stores a copy, so `opt` has to be complete by now; later changes to it would not reach the
    // mode bar.
    selection.ModesButtons.push_back(opt);

    // The button keeps its own lock state too, re-checked each time the screen is shown (after
    // the mode bar's check: the screen's root wakes before its buttons).
    auto& own = button.addComponent<ModeButton>();
    own.modeButton = opt.ModeButton;
    own.modeLevelsObjects = opt.modeLevelsObjects;
    own.modeLockObject = opt.modeLockObject;
    own.firstLevelOfMode = opt.firstLevelOfMode;
    // ModeButton takes its unlock level as a value asset where ModeOpt has a plain number, so each
    // mode gets an asset of its own, holding the same table value.
    own.levelUnlockValue = std::make_shared<IntValue>(mode->mode + "UnlockLevel", mode->unlockLevel);
    own.unlockAllAtOnce = opt.unlockAllAtOnce;
    own.modeType = opt.modeType;
    own.lockText = opt.lockText;
    own.checkWhenShown = true;
    // Remembered for the pass after the loop: at this point selection.levelButtons still lacks the
    // levels of the modes to come.
    ownButtons.push_back(own);

    engine::Ref<ModeSelection> sel = selection;
    // `position` is captured by value, which fixes this mode's index in the listener although the
    // counter moves on.
    opt.ModeButton->onClick.addListener([sel, position] {
      if (sel) sel->ModeButtonClick(position);
    });
    ++position;
  }

  // Each mode button's own rule reads the screen's level buttons as the mode bar does.
  for (const engine::Ref<ModeButton>& own : ownButtons)
    if (own) own->levelButtons = selection.levelButtons;

  // The row of mode buttons is as wide as its buttons, so it stays centred.
  auto& row = ui.get<platform::RectTransform>("LevelScreen/Modes");
  const auto& rowLayout = ui.get<platform::LayoutGroup>("LevelScreen/Modes");
  // One gap fewer than there are buttons: four buttons 200 wide with a spacing of 20 give 4 * 220
  // - 20 = 860.
  row.sizeDelta.x = static_cast<float>(position) * (buttonWidth + rowLayout.spacing) - rowLayout.spacing;

  engine::Ref<MainMenuScript> menuRef = menu;
  ui.get<platform::Button>("LevelScreen/Back").onClick.addListener([menuRef] {
    if (menuRef) menuRef->levelScreenOption(1);
  });
  // Completes the link in the other direction; selection.menuScript was set to this menu above.
  menu.modeSelection = selection;
  return root;
}

} // namespace scenes
