/*
 * Moves a focus index through the consent answers from key presses and clicks the focused one on
 * submit. focus() stores the index and fits the ring to that button; onEnable() and update() move
 * the ring only through it.
 */
#include "frontend/consent_panel_keys.h"

#include "platform/engine/input_actions.h"

namespace {
// Margin of the ring around the focused button, in canvas units.
constexpr float kRingMargin = 6.0f;
} // namespace

void ConsentPanelKeys::focus(int index) {
  const int count = static_cast<int>(answers.size());
  if (count == 0) return;
  // Wraps both ways: with 3 answers, index -1 gives 2 and index 3 gives 0. The added count is
  // needed because % keeps the sign of a negative index.
  focused_ = ((index % count) + count) % count;
  platform::Button* button = answers[static_cast<std::size_t>(focused_)].get();
  auto* rect = button ? button->getComponent<platform::RectTransform>() : nullptr;
  if (!focusRing || !rect) return;
  focusRing->anchorMin = rect->anchorMin;
  focusRing->anchorMax = rect->anchorMax;
  focusRing->pivot = rect->pivot;
  // Grown by the margin on every side, whichever point of the button its pivot is.
  focusRing->anchoredPosition = rect->anchoredPosition + engine::Vec2(kRingMargin * (2 * rect->pivot.x - 1),
                                                                      kRingMargin * (2 * rect->pivot.y - 1));
  // A sizeDelta of 100 becomes 112, 6 on each side.
  focusRing->sizeDelta = rect->sizeDelta + engine::Vec2(2 * kRingMargin, 2 * kRingMargin);
}

void ConsentPanelKeys::update() {
  using engine::Input;
  using engine::KeyCode;
  if (Input::getKeyDown(KeyCode::DownArrow) || Input::getKeyDown(KeyCode::RightArrow) ||
      Input::getKeyDown(KeyCode::Tab))
    focus(focused_ + 1);
  else if (Input::getKeyDown(KeyCode::UpArrow) || Input::getKeyDown(KeyCode::LeftArrow))
    focus(focused_ - 1);
  if (Input::getButtonDown(engine::actions::kSubmit) && !answers.empty())
    if (platform::Button* b = answers[static_cast<std::size_t>(focused_)].get()) b->click();
}
