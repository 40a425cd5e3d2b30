#include "frontend/list_scrollbar_link.h"

#include <algorithm>

void ListScrollbarLink::link() {
  if (!bar) return;
  bar->onValueChanged.addListener([this](float v) {
    if (list) list->setVerticalNormalizedPosition(1 - v);
  });
}

void ListScrollbarLink::lateUpdate() {
  platform::ScrollRect* l = list.get();
  platform::Scrollbar* b = bar.get();
  if (!l || !b || !l->content) return;
  const float view = platform::RectTransform::of(l->gameObject()).rectInCanvas().height;
  const float total = l->content->rectInCanvas().height;
  b->size = total <= 0 ? 1.0f : std::min(1.0f, view / total);
  b->setValue(1 - l->verticalNormalizedPosition());
}
