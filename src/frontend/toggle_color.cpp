/*
 * Keeps one bool for each look and pushes it to the object's Animator or Image on a flip or a
 * reset; without that component the bool still changes.
 */
#include "frontend/toggle_color.h"

#include "platform/animation.h"
#include "platform/ui.h"

namespace {
void setFlag(engine::GameObject& go, bool on) {
  if (auto* a = go.getComponent<platform::Animator>()) a->setBool("isChange", on);
}
void paint(engine::GameObject& go, const platform::Color& c) {
  if (auto* img = go.getComponent<platform::Image>()) img->color = c;
}
} // namespace

void toggle_color::color_change() {
  changeColor = !changeColor;
  setFlag(gameObject(), changeColor);
}

void toggle_color::reset_anim() {
  changeColor = false;
  setFlag(gameObject(), false);
}

void toggle_color::modify_color() {
  modifyColor = !modifyColor;
  // After a reset the first call paints color2 and the second color1.
  paint(gameObject(), modifyColor ? color2 : color1);
}

void toggle_color::reset_color() {
  modifyColor = false;
  paint(gameObject(), color1);
}
