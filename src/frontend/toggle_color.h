#pragma once
// Two looks for one widget: an animator flag ("isChange") flipped by color_change, and the
// image's colour switched between color1 and color2 by modify_color.

#include "platform/engine.h"
#include "platform/rendering.h"

class toggle_color : public engine::Behaviour {
public:
  platform::Color color1 = platform::colors::white;
  platform::Color color2 = platform::colors::white;
  bool changeColor = false;
  bool modifyColor = false;

  void color_change();
  void reset_anim();
  void modify_color();
  void reset_color();
};
