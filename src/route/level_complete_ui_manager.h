#pragma once
// The traffic rules on the results screen: every verdict the rules panel gives during the level
// (one `Rules` record on the rules channel each) is kept, and when the clear dialogue opens each
// rule judged gets one row: its icon, its name and a green tick when it was always kept or a red
// cross when it was broken at least once.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_event.h"
#include "platform/engine.h"
#include "platform/ui.h"

class LevelCompleteUIManager : public engine::Behaviour {
public:
  // The record of one traffic-rule verdict, carried by the rules channel.
  struct Rules {
    std::string sprite; // the rule's icon
    std::string text;   // the rule's name
    bool value = false; // true when the rule was obeyed
    Rules() = default;
    Rules(std::string sprite_, std::string text_, bool value_)
        : sprite(std::move(sprite_)), text(std::move(text_)), value(value_) {}
  };
  using Channel = GameEventV<Rules>;

  // One rule on the screen: a rule broken once counts as broken, however often it was kept.
  struct RuleRow {
    std::string sprite;
    std::string text;
    bool kept = true;
    int keptTimes = 0;
    int brokenTimes = 0;
  };
  // The widgets of one row, made by the screen's layout.
  struct RowWidgets {
    engine::Ref<platform::Image> icon;
    engine::Ref<platform::Text> name;
    engine::Ref<platform::Image> mark;
  };

  std::string tickSprite = "Check";
  std::string crossSprite = "Cross";
  platform::Color keptColour = platform::colors::green;
  platform::Color brokenColour = platform::colors::red;
  // Makes the next row's widgets; without it the rows are only logged.
  std::function<RowWidgets()> addRow;
  // Shown instead of the rows when no rule was judged.
  engine::Ref<engine::GameObject> noVerdicts;

  // Collects the verdicts of this channel from now on (the dialogue itself is hidden all level).
  void listen(std::shared_ptr<Channel> channel);
  void OnRuleVerdict(const Rules& verdict);
  const std::vector<Rules>& verdicts() const { return verdicts_; }
  // The verdicts folded into one row per rule name, in the order the rules were first judged.
  static std::vector<RuleRow> rowsFor(const std::vector<Rules>& verdicts);
  // Fills the screen's rows; runs once, when the clear dialogue first shows.
  void showVerdicts();
  bool shown() const { return shown_; }

protected:
  void start() override { showVerdicts(); }

private:
  std::shared_ptr<Channel> channel_;
  GameEventListener listener_;
  std::vector<Rules> verdicts_;
  bool shown_ = false;
};

// Kept here rather than beside the other channels so the channel header needs no route type.
using GameEventVRules = LevelCompleteUIManager::Channel;
