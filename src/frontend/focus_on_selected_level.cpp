#include "frontend/focus_on_selected_level.h"

#include "core/progress_manager.h"

void FocusOnSelectedLevel::onEnable() {
  platform::Scrollbar* bar = myScrollBar.get();
  if (!bar) return;
  const int n = ProgressManager::getSelectedLevelOfMode(myModeType);
  bar->setValue(1);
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
