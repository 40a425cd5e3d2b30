#pragma once
// The red (fines) and green (rewards) bar pair: a bonus first empties the red bar, a fine first
// empties the green one. The sliders clamp at their ends.

#include "platform/engine.h"
#include "platform/ui.h"

struct RedGreenBar {
  engine::Ref<platform::Slider> red;
  engine::Ref<platform::Slider> green;

  float redValue() const { return red ? red->value() : 0.0f; }
  float greenValue() const { return green ? green->value() : 0.0f; }

  void bonus(float amount) {
    if (redValue() > 0.0f)
      add(red, -amount);
    else
      add(green, amount);
  }
  void fine(float amount) {
    if (greenValue() > 0.0f)
      add(green, -amount);
    else
      add(red, amount);
  }
  // A signed change: while green shows it moves green, otherwise it moves red the other way.
  void fill(float amount) {
    if (greenValue() > 0.0f)
      add(green, amount);
    else
      add(red, -amount);
  }

private:
  static void add(engine::Ref<platform::Slider>& s, float amount) {
    if (s) s->setValue(s->value() + amount);
  }
};
