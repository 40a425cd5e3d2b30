#include "frontend/list_scrollbar_link.h"

#include <algorithm>
#include <cmath>

void ListScrollbarLink::link() {
  if (!bar) return;
  bar->onValueChanged.addListener([this](float v) {
    if (list) list->setVerticalNormalizedPosition(1 - v);
  });
}

// A list moved by the pointer moves the bar; otherwise the bar leads, which also places the
// list once its rows are first laid out.
void ListScrollbarLink::lateUpdate() {
  platform::ScrollRect* l = list.get();
  platform::Scrollbar* b = bar.get();
  if (!l || !b || !l->content) return;
  const float view = platform::RectTransform::of(l->gameObject()).rectInCanvas().height;
  const float total = l->content->rectInCanvas().height;
  b->size = total <= 0 ? 1.0f : std::min(1.0f, view / total);
  const float position = l->verticalNormalizedPosition();
  if (position != lastListPosition_)
    b->setValue(1 - position);
  else if (std::fabs(b->value() - (1 - position)) > 1e-4f)
    l->setVerticalNormalizedPosition(1 - b->value());
  lastListPosition_ = l->verticalNormalizedPosition();
}
