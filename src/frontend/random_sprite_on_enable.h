#pragma once
// Shows a random picture of its list each time it is enabled or asked to. The last picture is
// never picked at random, so a list can keep a fallback picture at its end.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class RandomSpriteOnEnable : public engine::Behaviour {
public:
  engine::Ref<platform::Image> image;
  std::vector<std::string> allSprites; // sprite names

  void RandomizeSprite();
  // The index a random pick may take for a list of `count` pictures: 0 to count - 2.
  static int pickIndex(int count);

protected:
  void onEnable() override { RandomizeSprite(); }
};
