#pragma once
// The record of one traffic-rule verdict, carried by the rules channel to the rules panel.

#include <string>

#include "core/game_event.h"

struct LevelCompleteUIManager {
  struct Rules {
    std::string sprite; // the rule's icon
    std::string text;   // the rule's name
    bool value = false; // true when the rule was obeyed
    Rules() = default;
    Rules(std::string sprite_, std::string text_, bool value_)
        : sprite(std::move(sprite_)), text(std::move(text_)), value(value_) {}
  };
};

// Kept here rather than beside the other channels so the channel header needs no route type.
using GameEventVRules = GameEventV<LevelCompleteUIManager::Rules>;
