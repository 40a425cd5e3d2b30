#include "frontend/focus_on_selected_level.h"

#include "core/progress_manager.h"

// The glide starts from wherever the list is: 0 is the top of our lists, so snapping to 1
// first would show the list's end before it glides back.
void FocusOnSelectedLevel::onEnable() {
  platform::Scrollbar* bar = myScrollBar.get();
  if (!bar) return;
  const int n = ProgressManager::getSelectedLevelOfMode(myModeType);
  float target = 0;
  float seconds = 1;
  if (n > kVisibleFromTop && myTotalLevels > 0) {
    target = static_cast<float>(n) / static_cast<float>(myTotalLevels);
    seconds = 1 - target;
  }
  engine::Ref<platform::Scrollbar> ref = bar;
  tween_ = platform::Tweener::to([ref] { return ref ? ref->value() : 0.0f; },
                                 [ref](float v) {
                                   if (ref) ref->setValue(v);
                                 },
                                 target, seconds, bar)
               .setDelay(kDelaySeconds)
               .setEase(platform::Ease::InBack);
}

// A list closed mid-glide starts afresh when it opens again.
void FocusOnSelectedLevel::onDisable() { tween_.kill(); }
